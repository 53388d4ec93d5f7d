// Compiled into each program that links the table in (tests, benchmarks): the static plugin
// that TableSharing finds before it would look for the module file.
#include <QtPlugin>

Q_IMPORT_PLUGIN(SharedTableModule)
