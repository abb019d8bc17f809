#pragma once
// The time server add-in's own window: one field for the server.

#include <QDialog>
#include <QLineEdit>

class frmTimeServer : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeServer(const QString& server, QWidget* parent = nullptr);
    QString Server() const { return txtServer_->text(); }

private:
    QLineEdit* txtServer_;
};
