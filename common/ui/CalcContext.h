#pragma once

class CImageList;
class COrder;
class CRepository;
class ISettingsStore;
class IUserPrompts;

// What the main window shares with its pages: the loaded data, the order, the settings
// store, the way to ask the user, and the shared image list. The main window's owner keeps
// the first four alive for the window's life; the main window owns the image list.
struct CCalcContext
{
    CRepository& m_repo;
    COrder& m_order;
    ISettingsStore& m_store;
    IUserPrompts& m_prompts;
    const CImageList& m_images;
};
