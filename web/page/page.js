'use strict';
// The configurator's page: the window's form laid out from its description
// (travixForm, generated from the Designer file), every register rule from
// the model's bindings (Module, once the WebAssembly is ready). This script
// holds no caption, entry, range or position, and no register rule.

// The window's parts of each register, in register order: its page and the
// register display's two fields, as the window finds them by name.
const RegisterParts = [
    {page: 'TabDrvCtrl', hex: 'StaticDrvCtrlHex', binary: 'StaticDrvCtrlBin'},
    {page: 'TabChopConf', hex: 'StaticChopConfHex', binary: 'StaticChopConfBin'},
    {page: 'TabSmartEn', hex: 'StaticSmartEnHex', binary: 'StaticSmartEnBin'},
    {page: 'TabSgsConf', hex: 'StaticSGSConfHex', binary: 'StaticSGSConfBin'},
    {page: 'TabDrvConf', hex: 'StaticDrvConfHex', binary: 'StaticDrvConfBin'},
];
const Parts = {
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
            node = document.createElement('input');
            node.type = 'number';
            node.min = w.minimum ?? 0;
            node.max = w.maximum ?? 99;
            node.step = 1;
            node.value = w.value ?? Math.min(Math.max(0, node.min), node.max);
            break;
        case 'TFloatSpinEdit':
            node = document.createElement('input');
            node.type = 'number';
            node.min = w.minValue;
            node.max = w.maxValue;
            node.step = w.increment;
            node.value = w.doubleValue;
            break;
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

    const tabs = () => [...element(Parts.pages).querySelectorAll('[role=tab]')];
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
        const container = element(Parts.pages);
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

    // A message dialog: modal, named by its message, OK (and Cancel) by
    // keyboard; Escape answers Cancel, or OK where it is the only button.
    // Resolves to true for OK.
    function message(text, {question = false} = {}) {
        return new Promise((resolve) => {
            const returnFocus = document.activeElement;
            const dialog = document.createElement('dialog');
            dialog.setAttribute('role', 'alertdialog');
            const body = document.createElement('p');
            body.id = 'message-text';
            body.textContent = text;
            dialog.setAttribute('aria-labelledby', body.id);
            const buttons = document.createElement('div');
            buttons.classList.add('buttons');
            const ok = Object.assign(document.createElement('button'), {type: 'button',
                textContent: PendingTexts.ok});
            buttons.append(ok);
            let cancel = null;
            if (question) {
                cancel = Object.assign(document.createElement('button'), {type: 'button',
                    textContent: PendingTexts.cancel});
                buttons.append(cancel);
            }
            dialog.append(body, buttons);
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
                finish(!question);
            });
            dialog.addEventListener('keydown', (event) => {
                // The window's message dialog copies its text with Ctrl+C.
                if (event.key === 'c' && event.ctrlKey && !window.getSelection()?.toString()) {
                    copyText(text);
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
        frame.title = widgets.get(Parts.logo).accessibleName;
        dialog.setAttribute('aria-label', frame.title);
        const buttons = document.createElement('div');
        buttons.classList.add('buttons');
        const close = Object.assign(document.createElement('button'), {type: 'button',
            textContent: PendingTexts.close});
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
    let layouts = null;
    let noUpdate = false;
    const entries = {};
    for (const w of travixForm.widgets) if (w.items) entries[w.name] = w.items;

    function readSetting(setting) {
        const control = element(setting.control);
        switch (setting.kind) {
        case 'list':
            return control.selectedIndex;
        case 'check':
            return control.checked ? 1 : 0;
        default: {
            // TODO(spin text rules): the model's reading of a spin box's text.
            const value = control.valueAsNumber;
            return Number.isNaN(value) ? Number(control.min) : Math.trunc(value);
        }
        }
    }

    function applySetting(setting, value) {
        const control = element(setting.control);
        if (setting.kind === 'list') control.selectedIndex = value;
        else if (setting.kind === 'check') control.checked = value !== 0;
        else control.value = String(value);
    }

    const valuesOf = (index) => layouts[index].settings.map(readSetting);
    const words = [0, 0, 0, 0, 0];

    function enableChopperModeControls(index) {
        const enabled = model.enabledSettings(index, valuesOf(index));
        layouts[index].settings.forEach((setting, i) => {
            element(setting.control).disabled = !enabled[i];
            for (const label of document.querySelectorAll(`label[for="${setting.control}"]`))
                label.classList.toggle('disabled-caption', !enabled[i]);
        });
    }

    function settingWithField(field) {
        for (const layout of layouts)
            for (const setting of layout.settings) if (setting.field === field) return setting;
        throw new Error(`the model has no setting ${field}`);
    }

    function showCurrent() {
        const texts = model.currentTexts(element(Parts.senseResistance).value,
            readSetting(settingWithField(CurrentScaleField)),
            readSetting(settingWithField(SenseRangeField)));
        element(Parts.rmsCurrent).value = texts.rms;
        element(Parts.peakCurrent).value = texts.peak;
    }

    // A page's handler: every change recomposes its word.
    function pageChanged(index) {
        if (noUpdate) return;
        enableChopperModeControls(index);
        const word = model.composeWord(index, valuesOf(index));
        words[index] = word;
        // TODO(display text): the model's text of the register display.
        element(RegisterParts[index].hex).value = model.hexText(word);
        element(RegisterParts[index].binary).value = model.binaryText(word);
        showCurrent();
    }

    async function loadRegister(loaded, fromDecoder) {
        const layout = layouts[loaded.register];
        noUpdate = true;
        try {
            for (const [setting, value] of loaded.assignments)
                applySetting(layout.settings[setting], value);
            if (fromDecoder) {
                selectPage(loaded.register, false);
                if (loaded.coilCurrentNote) await message(loaded.coilCurrentNote);
            }
        } finally {
            noUpdate = false;
        }
        pageChanged(loaded.register);
    }

    async function decode() {
        const result = model.decodeDatagram(element(Parts.decoderField).value);
        if (result.kind === 'parseFailure') {
            await message(PendingTexts.decodeFailure);
            return;
        }
        if (result.kind === 'register') await loadRegister(result, true);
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

    const saveRegisterFile = () => download(PendingTexts.registerFileName,
        model.registerFileText(words, element(Parts.senseResistance).value, entries),
        'text/plain;charset=utf-8');
    const exportCHeader = () => download(PendingTexts.headerFileName,
        model.cHeaderText(words, entries), 'text/x-c;charset=utf-8');
    const copyAllDatagrams = () => copyText(model.registerFileText(words, '', null));

    // All or nothing: the whole file is read and checked before a control
    // changes.
    async function openFile(file) {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const read = model.openRegisterFile(file.name, bytes);
        const refusal = read.refusal ?? read.rangeRefusal;
        if (refusal !== undefined) {
            await message(PendingTexts.nothingLoaded(refusal));
            return;
        }
        if (read.pageNotes.length > 0 &&
            !(await message(PendingTexts.loadAnyway(file.name, read.pageNotes), {question: true})))
            return;
        for (const loaded of read.registers) await loadRegister(loaded, false);
        if (read.senseResistance !== undefined) {
            element(Parts.senseResistance).value = read.senseResistance;
            showCurrent();
        }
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
        item(Parts.copy, () => copyText((selected || field?.value || '').trim()), field != null);
        separator();
        item(Parts.copyAll, copyAllDatagrams);
        separator();
        item(Parts.open, openRegisterFile);
        item(Parts.save, saveRegisterFile);
        item(Parts.exportHeader, exportCHeader);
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
        const display = element(Parts.display);
        const fields = new Set(RegisterParts.flatMap((p) => [p.hex, p.binary]));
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
        layouts = [];
        const registers = model.registers();
        for (let i = 0; i < registers.length; ++i) layouts.push(registers[i]);
        layouts.forEach((layout, index) => {
            for (const setting of layout.settings) {
                const control = element(setting.control);
                control.addEventListener(setting.kind === 'spin' ? 'input' : 'change',
                    () => pageChanged(index));
            }
        });
        element(Parts.senseResistance).addEventListener('input', showCurrent);
        element(Parts.decodeButton).addEventListener('click', decode);
        element(Parts.logo).addEventListener('click', showFeaturePage);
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
            const initial = widgets.get(Parts.pages).currentIndex ?? 0;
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
