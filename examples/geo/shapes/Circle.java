package geo.shapes;

import java.util.Vector;

/**
 * A circle in the plane, with a visitor for drawing code.
 */
public class Circle {
    static class Center {
        double x, y;
        Center(double x, double y) { this.x = x; this.y = y; }
    }

    interface Visitor {
        void visit(Circle c);
    }

    private final Center center;
    private final double radius;

    public Circle(double x, double y, double radius) {
        this.center = new Center(x, y);
        this.radius = radius;
    }

    public double area() {
        return Math.PI * radius * radius;
    }

    public void accept(Visitor v) {
        v.visit(this);
    }

    public static void main(String[] args) {
        Vector circles = new Vector();
        for (int i = 0; i < args.length; i++) {
            circles.addElement(new Circle(0, 0, Double.valueOf(args[i]).doubleValue()));
        }
        for (int i = 0; i < circles.size(); i++) {
            ((Circle) circles.elementAt(i)).accept(new Visitor() {
                public void visit(Circle c) {
                    System.out.println(c.area());
                }
            });
        }
    }
}
