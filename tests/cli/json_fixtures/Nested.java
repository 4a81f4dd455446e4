package fixtures.json;

// Member, local and anonymous types, and the main method of a member.
public class Nested {
    static class Node {
        interface Visitor { void visit(Node n); }
    }

    void walk() {
        class Walker implements Node.Visitor {
            class Step {}
            public void visit(Node n) {}
        }
        Runnable r = new Runnable() {
            class Inside {}
            public void run() {}
        };
    }

	static class Main {
		public static void main(String[] args) {}
	}
}

interface Shape { class Unit {} }
