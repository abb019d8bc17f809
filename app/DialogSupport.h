#pragma once
// Pieces the dialogs of the main program build themselves from: a frame with its plain
// container, and the captions of a control array from the language file.

#include <QBoxLayout>
#include <QGroupBox>
#include <QWidget>
#include <vector>

namespace app {

// Adds the frame fraFrame(index) with its container picContainer(index) to `layout`; the
// returned layout of type L arranges the container's controls.
template <typename L>
L* AddFrame(QWidget* owner, QBoxLayout* layout, std::vector<QGroupBox*>& frames, int index,
            const char* caption) {
    auto* frame = new QGroupBox(QString::fromLatin1(caption), owner);
    frame->setObjectName(QStringLiteral("fraFrame(%1)").arg(index));
    auto* container = new QWidget(frame);
    container->setObjectName(QStringLiteral("picContainer(%1)").arg(index));
    (new QVBoxLayout(frame))->addWidget(container);
    layout->addWidget(frame);
    frames.push_back(frame);
    return new L(container);
}

// Each member takes the language file's text of key prefix[:]index in the section, with
// ":" appended for labels.
void LocalizeArray(const std::vector<QWidget*>& controls, const char* section, const char* prefix,
                   bool appendColon);

template <typename W>
void LocalizeArray(const std::vector<W*>& controls, const char* section, const char* prefix,
                   bool appendColon) {
    LocalizeArray(std::vector<QWidget*>(controls.begin(), controls.end()), section, prefix,
                  appendColon);
}

// The window's caption from [WindowTitles] key `id`.
void LocalizeWindowTitle(QWidget* window, int id);

}  // namespace app
