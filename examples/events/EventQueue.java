package events;

import java.util.Enumeration;
import java.util.Vector;

/** A queue of events delivered to listeners, one thread at a time. */
public class EventQueue implements Runnable {

    private final Vector pending = new Vector();
    private final Vector listeners = new Vector();
    private boolean stopped;

    public synchronized void post(Event e) {
        pending.addElement(e);
        notify();
    }

    public void addListener(Listener l) {
        listeners.addElement(l);
    }

    public void run() {
        for (;;) {
            Event next;
            synchronized (this) {
                while (pending.isEmpty() && !stopped) {
                    try {
                        wait();
                    } catch (InterruptedException ie) {
                        return;
                    }
                }
                if (stopped) return;
                next = (Event) pending.elementAt(0);
                pending.removeElementAt(0);
            }
            for (Enumeration en = listeners.elements(); en.hasMoreElements(); ) {
                ((Listener) en.nextElement()).deliver(next);
            }
        }
    }

    public synchronized void stop() {
        stopped = true;
        notifyAll();
    }

    static public void main(final String argv[]) throws Exception {
        class Printer implements Listener {
            public void deliver(Event e) {
                System.out.println(e);
            }
        }
        final EventQueue queue = new EventQueue();
        queue.addListener(new Printer());
        Thread worker = new Thread(queue);
        worker.start();
        for (int i = 0; i < argv.length; i++) {
            queue.post(new Event(argv[i], System.currentTimeMillis()));
        }
        queue.stop();
        worker.join();
    }

    /** Receives the events of a queue. */
    public interface Listener {
        /** A key for listeners that want every event. */
        String ALL = "*";

        void deliver(Event e);
    }

    public static class Event {
        private final String name;
        private final long when;

        public Event(String name, long when) {
            this.name = name;
            this.when = when;
        }

        public String toString() {
            return name + "@" + when;
        }
    }
}
