#pragma once

#include "platform/environment.h"

#include <QMainWindow>

class QMdiArea;

namespace wf {

// The program's main window: a multiple-document window titled with the business name.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Environment& env, const QString& installFolder, QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

private:
    Environment& env_;
    QMdiArea* mdi_;
};

} // namespace wf
