#pragma once

#include "cloud/DownSelectCategoryDialog.h"

/** "选择下载到哪个分类" for an effect-rack download, over the effect library's
    root; otherwise the sound dialog. */
class EffectSelectCategoryDialog : public DownSelectCategoryDialog
{
public:
    using DownSelectCategoryDialog::DownSelectCategoryDialog;
};
