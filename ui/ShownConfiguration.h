#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/settings_description.h"

// What the register-file commands need of the window that shows a
// configuration: its five words, a way to load a decoded datagram into the
// register's page, and the captions its lists show for their entries. The
// window is one; a test can stand in for it.
class TShownConfiguration {
  public:
    virtual travix::RegisterWord wordOf(travix::RegisterId id) const = 0;

    // Loads a datagram read from a file: its page takes the settings and
    // recomposes the word, while the page shown stays and no note appears.
    virtual void loadFromFile(const travix::DecodedRegister& decoded) = 0;

    // The entry captions as the lists show them, for the settings written out.
    virtual travix::EntryCaptions entryCaptions() const = 0;

  protected:
    TShownConfiguration() = default;
    TShownConfiguration(const TShownConfiguration&) = default;
    TShownConfiguration& operator=(const TShownConfiguration&) = default;
    ~TShownConfiguration() = default;
};
