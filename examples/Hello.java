// A small program for trying jdecls out:
//   jdecls --list-class examples/Hello.java   lists  examples.Hello examples.Greeting
//   jdecls --print-main examples/Hello.java   prints examples.Hello
package examples;

public class Hello {
    public static void main(String[] args) {
        System.out.println(new Greeting("world").text());
    }

    static class Greeting {
        private final String whom;

        Greeting(String whom) {
            this.whom = whom;
        }

        String text() {
            return "Hello, " + whom + "!";
        }
    }
}
