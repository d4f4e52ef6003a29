'use strict';
// The window's own texts that the page shows and that are not yet in the
// model: its message dialog's buttons, the decoder's and the file commands'
// messages, the names the file commands propose. Each goes once the model
// holds it and the bindings hand it over.
const PendingTexts = {
    ok: 'OK',
    cancel: 'Cancel',
    close: 'Close',
    decodeFailure: 'Something is wrong in the input data.',
    nothingLoaded: (refusal) => `${refusal}\nNothing was loaded.`,
    loadAnyway: (name, notes) =>
        `${name} holds words that the pages cannot show as they are:\n${notes.join('\n')}\n` +
        'Load the file anyway?',
    registerFileName: 'registers.travix',
    headerFileName: 'travix_registers.h',
};
