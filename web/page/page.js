'use strict';
// The configurator's page: the window's form laid out from its description
// (travixForm, generated from the Designer file), every register rule from
// the model's bindings (Module, once the WebAssembly is ready). This script
// holds no caption, entry, range or position, and no register rule.

// The controls of each register, in register order: its page and the
// register display's two fields, as the window finds them by name.
const RegisterControls = [
    {page: 'TabDrvCtrl', hex: 'StaticDrvCtrlHex', binary: 'StaticDrvCtrlBin'},
    {page: 'TabChopConf', hex: 'StaticChopConfHex', binary: 'StaticChopConfBin'},
    {page: 'TabSmartEn', hex: 'StaticSmartEnHex', binary: 'StaticSmartEnBin'},
    {page: 'TabSgsConf', hex: 'StaticSGSConfHex', binary: 'StaticSGSConfBin'},
    {page: 'TabDrvConf', hex: 'StaticDrvConfHex', binary: 'StaticDrvConfBin'},
];
const Controls = {
    form: 'FormConfigTravik',
    display: 'GrpRegisterDisplay',
    pages: 'PageControl',
    decoderField: 'EditSPIData',
    decodeButton: 'BtnDecodeSPIData',
    senseResistance: 'EditRSense',
    rmsCurrent: 'StaticCurrentRMS',
    peakCurrent: 'StaticCurrentPeak',
    logo: 'ImgEcoStride',
    copy: 'ActCopy',
    copyAll: 'ActCopyAllDatagrams',
    open: 'ActOpenRegisterFile',
    save: 'ActSaveRegisterFile',
    exportHeader: 'ActExportCHeader',
};
// The model's fields that the current group reads.
const CurrentScaleField = 'CS';
const SenseRangeField = 'VSENSE';

const travixPage = (() => {
    const widgets = new Map(travixForm.widgets.map((w) => [w.name, w]));
    const actions = new Map(travixForm.actions.map((a) => [a.name, a]));
    const element = (name) => document.getElementById(name);
    // Each widget's place in the tab order; widgets inside a container come
    // in the order of the first tab stop they hold, so that the browser's
    // Tab key, which follows the document, visits them as the form orders.
    const tabPlace = new Map(travixForm.tabOrder.map((name, i) => [name, i]));
    const childrenOf = new Map();
    for (const w of travixForm.widgets) {
        if (!childrenOf.has(w.parent)) childrenOf.set(w.parent, []);
        childrenOf.get(w.parent).push(w);
    }
    const firstStop = (w) => {
        let first = tabPlace.has(w.name) ? tabPlace.get(w.name) : Infinity;
        for (const child of childrenOf.get(w.name) || []) first = Math.min(first, firstStop(child));
        return first;
    };
    const buddyOf = new Map();
    for (const w of travixForm.widgets) if (w.buddy) buddyOf.set(w.buddy, w);

    function place(node, w) {
        node.classList.add('widget');
        if (w.geometry) {
            const g = w.geometry;
            Object.assign(node.style, {left: `${g.x}px`, top: `${g.y}px`,
                width: `${g.width}px`, height: `${g.height}px`});
        }
        if (w.enabled === false) node.dataset.formDisabled = '';
        return node;
    }

    const labelable = new Set(['QComboBox', 'QLineEdit', 'TSpinEdit', 'TFloatSpinEdit',
        'TStaticText']);

    // A spin box as the window's: a text field with its up and down buttons
    // beside it. The buttons take no focus; the field's arrow keys step too.
    function buildSpin(w) {
        const node = document.createElement('span');
        node.classList.add('spin');
        const field = document.createElement('input');
        field.type = 'text';
        field.id = w.name;
        field.setAttribute('role', 'spinbutton');
        field.spellcheck = false;
        field.autocomplete = 'off';
        field.value = String(w.value ?? w.doubleValue);
        if (w.maxLength) field.maxLength = w.maxLength;
        field.setAttribute('aria-valuemin', String(w.minimum ?? w.minValue));
        field.setAttribute('aria-valuemax', String(w.maximum ?? w.maxValue));
        const buttons = document.createElement('span');
        buttons.classList.add('spin-buttons');
        buttons.setAttribute('aria-hidden', 'true');
        for (const direction of ['up', 'down']) {
            const button = document.createElement('button');
            button.type = 'button';
            button.tabIndex = -1;
            button.dataset.step = direction;
            buttons.append(button);
        }
        node.append(field, buttons);
        if (w.enabled === false) setEnabled(field, false);
        return place(node, w);
    }

    // A control and, for a spin box, its buttons.
    function setEnabled(control, enabled) {
        control.disabled = !enabled;
        if (control.getAttribute('role') === 'spinbutton')
            for (const button of control.parentElement.querySelectorAll('button'))
                button.disabled = !enabled;
    }

    function build(w) {
        let node;
        switch (w.class) {
        case 'QGroupBox': {
            node = document.createElement('fieldset');
            const legend = document.createElement('legend');
            legend.textContent = w.caption || '';
            node.append(legend);
            break;
        }
        case 'QLabel': {
            const target = w.buddy && widgets.get(w.buddy);
            node = document.createElement(target && labelable.has(target.class) ? 'label' : 'span');
            if (node.tagName === 'LABEL') node.htmlFor = w.buddy;
            node.classList.add('caption');
            node.textContent = w.caption || '';
            break;
        }
        case 'TStaticText':
            node = document.createElement('output');
            node.classList.add('static');
            node.setAttribute('aria-live', 'off');
            if (w.accessibleName) node.setAttribute('aria-label', w.accessibleName);
            break;
        case 'QLineEdit':
            node = document.createElement('input');
            node.type = 'text';
            node.spellcheck = false;
            node.autocomplete = 'off';
            if (w.placeholderText) node.placeholder = w.placeholderText;
            break;
        case 'QPushButton':
            node = document.createElement('button');
            node.type = 'button';
            node.textContent = w.caption || '';
            break;
        case 'QCheckBox': {
            const box = document.createElement('input');
            box.type = 'checkbox';
            box.id = w.name;
            box.checked = w.checked === true;
            if (w.enabled === false) box.disabled = true;
            node = document.createElement('label');
            node.classList.add('check');
            node.append(box, document.createTextNode(w.caption || ''));
            place(node, w);
            return node;
        }
        case 'QComboBox':
            node = document.createElement('select');
            for (const item of w.items || []) node.add(new Option(item));
            node.selectedIndex = w.currentIndex ?? ((w.items || []).length ? 0 : -1);
            break;
        case 'TSpinEdit':
        case 'TFloatSpinEdit':
            return buildSpin(w);
        case 'TClickableLabel': {
            node = document.createElement('button');
            node.type = 'button';
            node.classList.add('logo');
            node.tabIndex = -1;
            const image = document.createElement('img');
            image.alt = '';
            image.src = `data:image/svg+xml;base64,${btoa(travixLogo)}`;
            node.append(image);
            if (w.accessibleName) node.setAttribute('aria-label', w.accessibleName);
            if (w.accessibleDescription) node.title = w.accessibleDescription;
            break;
        }
        case 'QTabWidget':
            return buildPages(w);
        default:
            node = document.createElement('div');
        }
        node.id = w.name;
        if (w.enabled === false && 'disabled' in node) node.disabled = true;
        place(node, w);
        appendChildren(node, w);
        return node;
    }

    function appendChildren(node, w) {
        const inside = (childrenOf.get(w.name) || []).slice();
        inside.sort((a, b) => firstStop(a) - firstStop(b));
        for (const child of inside) node.append(build(child));
    }

    // The tab widget: a tab list of the pages' captions over the pages.
    function buildPages(w) {
        const node = place(document.createElement('div'), w);
        node.id = w.name;
        const list = document.createElement('div');
        list.setAttribute('role', 'tablist');
        const pages = document.createElement('div');
        pages.classList.add('pages');
        for (const page of childrenOf.get(w.name) || []) {
            const tab = document.createElement('button');
            tab.type = 'button';
            tab.setAttribute('role', 'tab');
            tab.id = `${page.name}-tab`;
            tab.textContent = page.caption || '';
            tab.setAttribute('aria-controls', page.name);
            const panel = document.createElement('div');
            panel.setAttribute('role', 'tabpanel');
            panel.id = page.name;
            panel.setAttribute('aria-labelledby', tab.id);
            appendChildren(panel, page);
            list.append(tab);
            pages.append(panel);
        }
        node.append(list, pages);
        return node;
    }

    // ---- Pages and their keys ---------------------------------------------

    const tabs = () => [...element(Controls.pages).querySelectorAll('[role=tab]')];
    function selectPage(index, focus) {
        const all = tabs();
        all.forEach((tab, i) => {
            const selected = i === index;
            tab.setAttribute('aria-selected', String(selected));
            tab.tabIndex = selected ? 0 : -1;
            element(tab.getAttribute('aria-controls')).hidden = !selected;
        });
        if (focus) all[index].focus();
    }
    const currentPage = () => tabs().findIndex((t) => t.getAttribute('aria-selected') === 'true');
    function stepPage(step, focus) {
        const count = tabs().length;
        if (count > 1) selectPage((currentPage() + step + count) % count, focus);
    }

    function wirePages() {
        const container = element(Controls.pages);
        tabs().forEach((tab, i) => tab.addEventListener('click', () => selectPage(i, true)));
        container.querySelector('[role=tablist]').addEventListener('keydown', (event) => {
            const keys = {ArrowRight: 1, ArrowLeft: -1};
            if (event.key in keys && !event.ctrlKey && !event.altKey) {
                stepPage(keys[event.key], true);
                event.preventDefault();
            } else if (event.key === 'Home' || event.key === 'End') {
                selectPage(event.key === 'Home' ? 0 : tabs().length - 1, true);
                event.preventDefault();
            }
        });
        // The window's page-switch keys, where focus is within the pages and
        // the browser leaves them to the page (a browser window keeps
        // Ctrl+Tab, and Ctrl+PageUp/PageDown everywhere; the tabs' arrow keys
        // serve there).
        container.addEventListener('keydown', (event) => {
            if (!event.ctrlKey || event.altKey || event.metaKey) return;
            if (event.key !== 'Tab') return;
            // The focus leaves the page being hidden for the tab of the page shown.
            stepPage(event.shiftKey ? -1 : 1, true);
            event.preventDefault();
        });
    }

    // ---- Dialogs ----------------------------------------------------------

    // A button of the model's caption, whose "&" marks the letter that
    // presses it with Alt ("&&" stands for "&" itself).
    function dialogButton(caption) {
        const button = document.createElement('button');
        button.type = 'button';
        const key = /(?:^|[^&])&([^&])/.exec(caption);
        if (key) button.accessKey = key[1].toLowerCase();
        button.textContent = caption.replace(/&(&?)/g, '$1');
        return button;
    }

    // One of the model's messages as a modal dialog, named by its caption and
    // described by its text, OK (and Cancel when it asks) by keyboard; Escape
    // answers Cancel, or OK where it is the only button. Resolves to true for
    // OK, and at once for no message.
    function message(shown) {
        if (!shown) return Promise.resolve(true);
        return new Promise((resolve) => {
            const returnFocus = document.activeElement;
            const dialog = document.createElement('dialog');
            dialog.setAttribute('role', 'alertdialog');
            const caption = document.createElement('h2');
            caption.id = 'message-caption';
            caption.textContent = shown.caption;
            const body = document.createElement('p');
            body.id = 'message-text';
            body.textContent = shown.text;
            dialog.setAttribute('aria-labelledby', caption.id);
            dialog.setAttribute('aria-describedby', body.id);
            const buttons = document.createElement('div');
            buttons.classList.add('buttons');
            const ok = dialogButton(texts.ok);
            buttons.append(ok);
            let cancel = null;
            if (shown.asks) {
                cancel = dialogButton(texts.cancel);
                buttons.append(cancel);
            }
            dialog.append(caption, body, buttons);
            document.body.append(dialog);
            const finish = (answer) => {
                dialog.close();
                dialog.remove();
                if (returnFocus instanceof HTMLElement) returnFocus.focus();
                resolve(answer);
            };
            ok.addEventListener('click', () => finish(true));
            cancel?.addEventListener('click', () => finish(false));
            dialog.addEventListener('cancel', (event) => {
                event.preventDefault();
                finish(!shown.asks);
            });
            dialog.addEventListener('keydown', (event) => {
                // The window's message dialog copies its text with Ctrl+C.
                if (event.key === 'c' && event.ctrlKey && !window.getSelection()?.toString()) {
                    copyText(shown.text);
                    event.preventDefault();
                }
            });
            dialog.showModal();
            ok.focus();
        });
    }

    // The logo's page, inside this one: a page of one file has no second page.
    function showFeaturePage() {
        const dialog = document.createElement('dialog');
        dialog.classList.add('feature');
        const frame = document.createElement('iframe');
        frame.srcdoc = travixFeaturePage;
        frame.title = widgets.get(Controls.logo).accessibleName;
        dialog.setAttribute('aria-label', frame.title);
        const buttons = document.createElement('div');
        buttons.classList.add('buttons');
        const close = dialogButton(texts.ok);
        buttons.append(close);
        dialog.append(frame, buttons);
        document.body.append(dialog);
        const returnFocus = document.activeElement;
        const finish = () => {
            dialog.close();
            dialog.remove();
            if (returnFocus instanceof HTMLElement) returnFocus.focus();
        };
        close.addEventListener('click', finish);
        dialog.addEventListener('close', () => dialog.remove());
        dialog.showModal();
        close.focus();
    }

    // ---- The model's side -------------------------------------------------

    let model = null;
    let texts = null;
    let layouts = null;
    let noUpdate = false;
    const entries = {};
    for (const w of travixForm.widgets) if (w.items) entries[w.name] = w.items;

    // The integer spin boxes' limits are the form's.
    const limitsOf = (control) => {
        const w = widgets.get(control.id);
        return [w.minimum, w.maximum];
    };
    const spinValue = (control) => model.integerSpinValue(control.value, ...limitsOf(control));

    function showSpinValue(control, value) {
        control.value = model.integerSpinText(value);
        control.setAttribute('aria-valuenow', String(value));
    }

    function readSetting(setting) {
        const control = element(setting.control);
        switch (setting.kind) {
        case 'list':
            return control.selectedIndex;
        case 'check':
            return control.checked ? 1 : 0;
        default:
            return spinValue(control);
        }
    }

    function applySetting(setting, value) {
        const control = element(setting.control);
        if (setting.kind === 'list') control.selectedIndex = value;
        else if (setting.kind === 'check') control.checked = value !== 0;
        else showSpinValue(control, value);
    }

    const valuesOf = (index) => layouts[index].settings.map(readSetting);
    const words = [0, 0, 0, 0, 0];

    function enableChopperModeControls(index) {
        const enabled = model.enabledSettings(index, valuesOf(index));
        layouts[index].settings.forEach((setting, i) => {
            setEnabled(element(setting.control), enabled[i]);
            for (const label of document.querySelectorAll(`label[for="${setting.control}"]`))
                label.classList.toggle('disabled-caption', !enabled[i]);
        });
    }

    function settingWithField(field) {
        for (const layout of layouts)
            for (const setting of layout.settings) if (setting.field === field) return setting;
        throw new Error(`the model has no setting ${field}`);
    }

    // RSense, the decimal spin box: its limits and step are the form's.
    const senseField = () => element(Controls.senseResistance);
    const senseLimits = () => {
        const w = widgets.get(Controls.senseResistance);
        return [w.minValue, w.maxValue];
    };
    const senseValue = () => model.decimalSpinValue(senseField().value, senseLimits()[0]);
    function showSenseValue(value) {
        const field = senseField();
        field.value = model.decimalSpinText(value, ...senseLimits());
        // The leading digits matter, not the trailing zeros.
        if (document.activeElement === field) field.setSelectionRange(0, 0);
        showCurrent();
    }

    function showCurrent() {
        const value = senseValue();
        senseField().setAttribute('aria-valuenow', String(value));
        const current = model.currentTexts(value,
            readSetting(settingWithField(CurrentScaleField)),
            readSetting(settingWithField(SenseRangeField)));
        element(Controls.rmsCurrent).value = current.rms;
        element(Controls.peakCurrent).value = current.peak;
    }

    // A page's handler: every change recomposes its word.
    function pageChanged(index) {
        if (noUpdate) return;
        enableChopperModeControls(index);
        const word = model.composeWord(index, valuesOf(index));
        words[index] = word;
        const shown = model.displayTexts(word);
        element(RegisterControls[index].hex).value = shown.hex;
        element(RegisterControls[index].binary).value = shown.binary;
        showCurrent();
    }

    // The settings go onto the page under the update guard, the decoder's
    // message (if any) comes, then the page composes once.
    async function loadRegister(loaded, decoderMessage) {
        const layout = layouts[loaded.register];
        noUpdate = true;
        try {
            for (const [setting, value] of loaded.assignments)
                applySetting(layout.settings[setting], value);
            if (decoderMessage !== undefined) {
                selectPage(loaded.register, false);
                await message(decoderMessage);
            }
        } finally {
            noUpdate = false;
        }
        pageChanged(loaded.register);
    }

    async function decode() {
        const result = model.decodeDatagram(element(Controls.decoderField).value);
        if (result.loaded) await loadRegister(result.loaded, result.message);
        else await message(result.message);
    }

    // ---- The fields' typing rules -----------------------------------------

    // What a key types as the window's fields see it: its character, the
    // control characters of Backspace, Tab and Enter, nothing for the others.
    const ControlCharacters = {Backspace: '\b', Tab: '\t', Enter: '\r'};
    const keyText = (event) =>
        event.key.length === 1 ? event.key : ControlCharacters[event.key] ?? '';
    const isCharacterKey = (event) => event.key.length === 1;

    // Text put in place of the field's selection, as a paste does, and the
    // field's own handler told.
    function insertIntoSelection(field, text) {
        const start = field.selectionStart;
        field.value = field.value.slice(0, start) + text + field.value.slice(field.selectionEnd);
        field.setSelectionRange(start + text.length, start + text.length);
        field.dispatchEvent(new Event('input', {bubbles: true}));
    }
    const pastedText = (event) => event.clipboardData?.getData('text/plain') ?? '';

    // The decoder's field takes typed hexadecimal digits only; a paste goes
    // in as it is, and decoding checks it.
    function wireHexField(field) {
        field.addEventListener('keydown', (event) => {
            if (!model.hexFieldTakesKey(keyText(event), isCharacterKey(event), event.ctrlKey,
                event.key === 'Delete'))
                event.preventDefault();
        });
        field.addEventListener('beforeinput', (event) => {
            if (event.inputType !== 'insertText' || event.data === null) return;
            event.preventDefault();
            const edit = model.typeIntoHexField(field.value, field.selectionStart,
                field.selectionEnd, event.data);
            if (!edit.taken) return;
            field.value = edit.text;
            field.setSelectionRange(edit.cursor, edit.cursor);
        });
        field.addEventListener('paste', (event) => {
            event.preventDefault();
            insertIntoSelection(field, pastedText(event));
        });
    }

    // A spin box's buttons step it and leave the focus in its field.
    function wireSpinButtons(field, step) {
        for (const button of field.parentElement.querySelectorAll('button')) {
            button.addEventListener('mousedown', (event) => event.preventDefault());
            button.addEventListener('click', () => {
                field.focus();
                step(button.dataset.step === 'up' ? 1 : -1);
            });
        }
    }

    // An integer spin box: every edit that leaves a text the model does not
    // allow is undone, whether typed, pasted or dropped; the arrows step by 1
    // and the page keys by 10; leaving writes the value back as text.
    function wireIntegerSpin(field, changed) {
        const [minimum, maximum] = limitsOf(field);
        let kept = {text: field.value, start: 0, end: 0};
        const keep = () => {
            kept = {text: field.value, start: field.selectionStart, end: field.selectionEnd};
        };
        field.addEventListener('beforeinput', keep);
        field.addEventListener('input', () => {
            if (!model.integerSpinAllows(field.value, minimum, maximum)) {
                field.value = kept.text;
                field.setSelectionRange(kept.start, kept.end);
                return;
            }
            field.setAttribute('aria-valuenow', String(spinValue(field)));
            changed();
        });
        field.addEventListener('paste', (event) => {
            event.preventDefault();
            keep();
            insertIntoSelection(field, pastedText(event));
        });
        const step = (steps) => {
            showSpinValue(field, model.integerSpinStep(field.value, minimum, maximum, steps));
            changed();
        };
        wireSpinButtons(field, step);
        const keySteps = {ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10};
        field.addEventListener('keydown', (event) => {
            if (!(event.key in keySteps) || event.ctrlKey || event.altKey) return;
            event.preventDefault();
            step(keySteps[event.key]);
        });
        field.addEventListener('blur', () => {
            const before = field.value;
            showSpinValue(field, spinValue(field));
            if (field.value !== before) changed();
        });
    }

    // RSense: typed characters pass the model's rule, a paste goes in within
    // the field's length; the arrows and buttons step by the form's
    // increment; Enter and leaving show the value in full.
    function wireDecimalSpin(field) {
        const w = widgets.get(field.id);
        const normalise = () => showSenseValue(senseValue());
        field.addEventListener('keydown', (event) => {
            if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
                event.preventDefault();
                step(event.key === 'ArrowUp' ? 1 : -1);
            } else if (event.key === 'Enter') {
                normalise();
            }
        });
        field.addEventListener('beforeinput', (event) => {
            if (event.inputType === 'insertText' && !model.decimalSpinTakesText(event.data ?? '', true))
                event.preventDefault();
        });
        field.addEventListener('paste', (event) => {
            event.preventDefault();
            const room = field.maxLength - (field.value.length -
                (field.selectionEnd - field.selectionStart));
            const pasted = pastedText(event);
            if (room > 0) insertIntoSelection(field, pasted.slice(0, room));
        });
        const step = (direction) => showSenseValue(model.decimalSpinStep(field.value,
            ...senseLimits(), w.increment, direction > 0));
        wireSpinButtons(field, step);
        field.addEventListener('input', showCurrent);
        field.addEventListener('blur', normalise);
    }

    // ---- Configurations in and out ----------------------------------------

    async function copyText(text) {
        try {
            await navigator.clipboard.writeText(text);
        } catch {
            const area = Object.assign(document.createElement('textarea'), {value: text});
            document.body.append(area);
            area.select();
            document.execCommand('copy');
            area.remove();
        }
    }

    function download(name, text, type) {
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([text], {type}));
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    }

    // The file holds the value RSense shows once its typing is finished.
    function saveRegisterFile() {
        showSenseValue(senseValue());
        download(texts.registerFileName, model.registerFileText(words, senseValue(), entries),
            'text/plain;charset=utf-8');
    }
    const exportCHeader = () => download(texts.headerFileName,
        model.cHeaderText(words, entries), 'text/x-c;charset=utf-8');
    const copyAllDatagrams = () => copyText(model.registerFileText(words, 0, null));

    // All or nothing: the whole file is read and checked before a control
    // changes.
    async function openFile(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const opening = model.openRegisterFile(file.name, bytes, ...senseLimits());
        if (!(await message(opening.message)) || !opening.loads) return;
        for (const loaded of opening.registers) await loadRegister(loaded);
        if (opening.senseResistance !== null) showSenseValue(opening.senseResistance);
    }

    const picker = Object.assign(document.createElement('input'), {type: 'file', hidden: true});
    picker.addEventListener('change', () => {
        if (picker.files.length > 0) openFile(picker.files[0]);
        picker.value = '';
    });
    const openRegisterFile = () => picker.click();

    // The register display's menu, with the form's commands.
    let closeOpenMenu = null;
    function showMenu(x, y, field) {
        closeOpenMenu?.(false);
        const menu = document.createElement('ul');
        menu.setAttribute('role', 'menu');
        const returnFocus = document.activeElement;
        let open = true;
        // Removing the menu moves the focus out of it, which closes it again.
        const close = (giveFocusBack = true) => {
            if (!open) return;
            open = false;
            menu.remove();
            if (giveFocusBack && returnFocus instanceof HTMLElement) returnFocus.focus();
        };
        closeOpenMenu = close;
        const item = (name, run, enabled = true) => {
            const entry = document.createElement('li');
            entry.setAttribute('role', 'menuitem');
            entry.tabIndex = -1;
            entry.textContent = actions.get(name).caption;
            entry.id = name;
            if (actions.get(name).shortcut)
                entry.setAttribute('aria-keyshortcuts', actions.get(name).shortcut.replace('Ctrl', 'Control'));
            if (!enabled) entry.setAttribute('aria-disabled', 'true');
            entry.addEventListener('click', () => {
                if (!enabled) return;
                close();
                run();
            });
            menu.append(entry);
        };
        const separator = () => {
            const line = document.createElement('li');
            line.setAttribute('role', 'separator');
            menu.append(line);
        };
        const selected = window.getSelection()?.toString();
        item(Controls.copy, () => copyText((selected || field?.value || '').trim()), field != null);
        separator();
        item(Controls.copyAll, copyAllDatagrams);
        separator();
        item(Controls.open, openRegisterFile);
        item(Controls.save, saveRegisterFile);
        item(Controls.exportHeader, exportCHeader);
        Object.assign(menu.style, {left: `${x}px`, top: `${y}px`});
        document.body.append(menu);
        const entries = [...menu.querySelectorAll('[role=menuitem]')];
        menu.addEventListener('keydown', (event) => {
            const at = entries.indexOf(document.activeElement);
            if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                const step = event.key === 'ArrowDown' ? 1 : -1;
                entries[(at + step + entries.length) % entries.length].focus();
            } else if (event.key === 'Enter' || event.key === ' ') {
                document.activeElement.click();
            } else if (event.key === 'Escape' || event.key === 'Tab') {
                close();
            } else {
                return;
            }
            event.preventDefault();
        });
        menu.addEventListener('focusout', (event) => {
            if (!menu.contains(event.relatedTarget)) close(false);
        });
        entries[0].focus();
    }

    function wireCommands() {
        const display = element(Controls.display);
        const fields = new Set(RegisterControls.flatMap((p) => [p.hex, p.binary]));
        display.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            const field = fields.has(event.target.id) ? event.target : null;
            showMenu(event.clientX, event.clientY, field);
        });
        document.addEventListener('keydown', (event) => {
            if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey || !model) return;
            if (document.querySelector('dialog[open]')) return;
            const commands = {o: openRegisterFile, s: saveRegisterFile};
            const run = commands[event.key.toLowerCase()];
            if (!run) return;
            event.preventDefault();
            run();
        });
        document.addEventListener('dragover', (event) => event.preventDefault());
        document.addEventListener('drop', (event) => {
            event.preventDefault();
            const file = event.dataTransfer?.files[0];
            if (file && model) openFile(file);
        });
        document.body.append(picker);
    }

    function wireModel() {
        texts = model.pageTexts();
        layouts = [];
        const registers = model.registers();
        for (let i = 0; i < registers.length; ++i) layouts.push(registers[i]);
        layouts.forEach((layout, index) => {
            for (const setting of layout.settings) {
                const control = element(setting.control);
                if (setting.kind === 'spin') wireIntegerSpin(control, () => pageChanged(index));
                else control.addEventListener('change', () => pageChanged(index));
            }
        });
        // The form's values as the spin boxes show them.
        for (const w of travixForm.widgets)
            if (w.class === 'TSpinEdit')
                showSpinValue(element(w.name), model.integerSpinValue(String(w.value), w.minimum,
                    w.maximum));
        wireDecimalSpin(senseField());
        showSenseValue(widgets.get(Controls.senseResistance).doubleValue);
        wireHexField(element(Controls.decoderField));
        element(Controls.decodeButton).addEventListener('click', decode);
        element(Controls.logo).addEventListener('click', showFeaturePage);
        // As the window starts: the first page, every word composed in order.
        selectPage(0, false);
        layouts.forEach((_, index) => pageChanged(index));
        document.documentElement.dataset.modelReady = '';
    }

    return {
        build() {
            const root = travixForm.widgets.find((w) => !w.parent);
            const node = build(root);
            node.classList.add('form');
            node.style.position = 'relative';
            node.style.left = node.style.top = '';
            element('page').append(node);
            document.title = root.caption;
            const initial = widgets.get(Controls.pages).currentIndex ?? 0;
            selectPage(initial, false);
            wirePages();
            wireCommands();
        },
        modelReady(module) {
            model = module;
            wireModel();
        },
    };
})();

travixPage.build();
// Read by emscripten's runtime, which calls it once the model is ready.
var Module = {onRuntimeInitialized: () => travixPage.modelReady(Module)};
