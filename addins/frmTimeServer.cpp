/*
 * Builds the add-in's modal window, which has a labelled line edit filled with the server and an
 * OK/Cancel button box. The buttons are wired to accept and reject. The caller runs the dialog and
 * then reads the edited text back through Server(). The object names let each widget be found by
 * name.
 */
#include "addins/frmTimeServer.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmTimeServer::frmTimeServer(const QString& server, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTimeServer"));
    setWindowTitle(QStringLiteral("Time Server"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Time server:"), this);
    txtServer_ = new QLineEdit(server, this);
    txtServer_->setObjectName(QStringLiteral("txtServer"));
    // The label's &T shortcut moves the focus to the field.
    label->setBuddy(txtServer_);
    layout->addWidget(label);
    layout->addWidget(txtServer_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // Making OK the default lets Enter in the field accept the window.
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
