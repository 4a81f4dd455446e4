package fixtures.json;

// Every kind of level 25, members, local types and an enum constant's body.
public sealed interface Kinds permits Kinds.Box {
    record Box(int size) implements Kinds {
        enum Unit { CM, INCH { class Scale {} } }
        public static void main(String[] args) {
            record Pair(int a, int b) {}
            enum Local { X }
        }
    }
    @interface Marker { String value() default ""; }
}
