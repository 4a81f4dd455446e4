class Before {}

interface Open {
    class InOpen {}
    int x<T>;
}

class After {}
