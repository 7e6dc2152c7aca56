#pragma once

#include "ScriptedPrompts.h"

#include "common/ui/CalcContext.h"
#include "common/ui/ImageList.h"
#include "data/Repository.h"
#include "data/Settings.h"
#include "order/Order.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What a page needs around it, each test's own: a memory settings store, a repository, an
// order, scripted prompts and the image list, joined in a page context. A test's fixture
// derives from it and loads the repository it wants.
struct CPageTestContext
{
    CMemorySettingsStore store;
    CRepository repo;
    COrder order;
    CScriptedPrompts prompts;
    CImageList images;
    CCalcContext context{repo, order, store, prompts, images};
};

// A file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
