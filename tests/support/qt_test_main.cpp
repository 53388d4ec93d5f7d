// main() of the widget tests.
#include "tests/support/widget_tests.h"

int main(int argc, char** argv) {
    return kampf::test::runWidgetTests(argc, argv);
}
