#pragma once

#include "platform/ui/form.h"
#include "shell/ui/frmsetprinter.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace wf::test {

// Answers the printer dialogs of one test in order: Okay on the preselected printer,
// Okay with printing to a file, or Cancel. Each dialog's caption is kept. One test
// keeps one of them at a time: a dialog beyond its answers fails the test.
class PrinterAnswers {
public:
    enum Choice { Okay, ToFile, Cancel };
    explicit PrinterAnswers(std::deque<Choice> choices) : choices_(std::move(choices))
    {
        watch_.setInterval(5);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            auto* form = qobject_cast<frmSetPrinter*>(Form::findLoaded(QStringLiteral("frmSetPrinter")));
            if (!form || !form->isVisible() || form == answered_)
                return;
            answered_ = form;
            // A dialog nobody expected fails the test and is cancelled, so that it
            // never waits for ever.
            if (choices_.empty()) {
                ADD_FAILURE() << "unexpected printer dialog " << form->caption().toStdString();
                QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
                return;
            }
            captions.append(form->caption());
            copiesLocked.append(!form->txtQuantity->isEnabled());
            const Choice choice = choices_.front();
            choices_.pop_front();
            if (choice == ToFile && !form->optToFile->isChecked())
                QTest::mouseClick(form->optToFile, Qt::LeftButton);
            QTest::mouseClick(choice == Cancel ? form->cmdCancel : form->cmdOK, Qt::LeftButton);
        });
        watch_.start();
    }
    int pending() const { return int(choices_.size()); }
    QStringList captions;
    QList<bool> copiesLocked;

private:
    std::deque<Choice> choices_;
    QTimer watch_;
    QPointer<frmSetPrinter> answered_;
};

} // namespace wf::test
