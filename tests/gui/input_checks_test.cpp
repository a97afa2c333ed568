#include "BoxAnswerer.h"
#include "Window.h"

#include <QTest>

class InputChecksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpTestApplication(); }
};

QTEST_MAIN(InputChecksTest)
#include "input_checks_test.moc"
