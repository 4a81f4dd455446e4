// Sorting helpers without a package.
public final class Sorting {
    private Sorting() {}

    /** Compares two objects for a sort. */
    public interface Comparator {
        int compare(Object a, Object b);
    }

    public static void sort(Object[] items, Comparator order) {
        for (int i = 1; i < items.length; i++) {
            Object item = items[i];
            int j = i - 1;
            while (j >= 0 && order.compare(items[j], item) > 0) {
                items[j + 1] = items[j];
                j--;
            }
            items[j + 1] = item;
        }
    }
}

class ByLength implements Sorting.Comparator {
    public int compare(Object a, Object b) {
        return a.toString().length() - b.toString().length();
    }
}
