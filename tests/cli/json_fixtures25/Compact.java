class Before {}

void main() {
    class InMain {}
}

record After(int x) {}
