/*
 * Builds a list view on a combo box's own model and ties the two together in both directions: the
 * combo's index moves the list's current line, and a click in the list sets the combo's index. An
 * event filter owned by the combo keeps the list's visibility in step.
 */
#include "jobs/ui/opencombolist.h"

#include "platform/ui/keys.h"

#include <QComboBox>
#include <QEvent>
#include <QListView>

namespace wf {

namespace {

// Shows and hides the list with its combo box.
class ListFollowsCombo : public QObject {
public:
    ListFollowsCombo(QComboBox* combo, QListView* list)
        : QObject(combo)
        , list_(list)
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Told whenever the combo is shown or hidden, whether or not its window shows.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            list_->setVisible(event->type() == QEvent::ShowToParent);
        // The event is passed on, so the combo still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    QListView* list_;
};

} // namespace

QListView* OpenComboList(QComboBox* combo, const char* name, int heightTwips)
{
    auto* list = new QListView(combo->parentWidget());
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(combo->model());
    list->setFont(combo->font());
    list->setFocusPolicy(Qt::NoFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setGeometry(combo->x(), combo->y() + combo->height(), combo->width(), twipsToPixels(heightTwips));
    // Row -1, a combo with no choice, gives an invalid index and leaves the list without a current
    // line.
    QObject::connect(combo, &QComboBox::currentIndexChanged, list,
                     [combo, list](int row) { list->setCurrentIndex(combo->model()->index(row, 0)); });
    QObject::connect(list, &QListView::clicked, combo, [combo](const QModelIndex& index) {
        combo->setCurrentIndex(index.row());
        // Setting the index does not emit activated, so listeners for a user's choice are told
        // here.
        emit combo->activated(index.row());
    });
    new ListFollowsCombo(combo, list);
    // Asks about the combo's own state, which is true even before the window is shown.
    list->setVisible(combo->isVisibleTo(combo->parentWidget()));
    return list;
}

} // namespace wf
