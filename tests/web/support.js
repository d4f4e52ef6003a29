// What every test file of the page shares: the page opened from its file, the
// user actions of user_actions.json played on it, and the native tool that
// says what the window gives.
const { expect } = require('@playwright/test');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');

const root = path.resolve(__dirname, '../..');
const pagePath = process.env.TRAVIX_PAGE || path.join(root, 'build/web/travix-configurator.html');
const toolPath = process.env.TRAVIX_DATAGRAM || path.join(root, 'build/default/cli/travix-datagram');
const formPath = process.env.TRAVIX_FORM || path.join(root, 'build/web/form.json');

const actions = JSON.parse(fs.readFileSync(path.join(__dirname, 'user_actions.json'), 'utf8'));
const form = JSON.parse(fs.readFileSync(formPath, 'utf8'));

// The register display's fields and the pages, in register order.
const Registers = [
    { name: 'DRVCTRL', hex: 'StaticDrvCtrlHex', binary: 'StaticDrvCtrlBin', page: 'TabDrvCtrl' },
    { name: 'CHOPCONF', hex: 'StaticChopConfHex', binary: 'StaticChopConfBin', page: 'TabChopConf' },
    { name: 'SMARTEN', hex: 'StaticSmartEnHex', binary: 'StaticSmartEnBin', page: 'TabSmartEn' },
    { name: 'SGCSCONF', hex: 'StaticSGSConfHex', binary: 'StaticSGSConfBin', page: 'TabSgsConf' },
    { name: 'DRVCONF', hex: 'StaticDrvConfHex', binary: 'StaticDrvConfBin', page: 'TabDrvConf' },
];

function tool(args, input) {
    return execFileSync(toolPath, args, { input, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
}

// The register display's line of a register: `encode REGISTER SETTINGS...`,
// or the tool's arguments as given after "--".
function expectedLine(register, settings) {
    const args = settings[0] === '--' ? settings.slice(1) : ['encode', register, ...settings];
    return tool(args).trim().split(/\s+/);
}

function expectedCurrent(args) {
    const out = tool(['current', ...args]);
    return {
        rms: out.match(/RMS current:\s+(\S+)/)[1],
        peak: out.match(/Peak current:\s+(\S+)/)[1],
    };
}

async function openPage(page) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The page loads nothing from outside: any request but the file itself fails the test.
    const outside = [];
    page.on('request', (request) => {
        const url = request.url();
        if (!url.startsWith('file:') && !url.startsWith('data:') && !url.startsWith('blob:'))
            outside.push(url);
    });
    // File choosers are caught from the start: caught only once a test
    // waits for one, the first might still reach the browser.
    page.on('filechooser', () => {});
    await page.goto(pathToFileURL(pagePath).href);
    await page.waitForSelector('html[data-model-ready]');
    return { errors, outside };
}

// Whatever dialog the actions open is answered with its default button, after
// its caption and text are kept.
function watchMessages(page) {
    const seen = [];
    return {
        seen,
        async answerOpen() {
            const dialog = page.locator('dialog[open]');
            if ((await dialog.count()) === 0) return;
            seen.push({ caption: await dialog.locator('h2').innerText(),
                text: await dialog.locator('p').innerText() });
            await page.keyboard.press('Enter');
            await expect(dialog).toHaveCount(0);
        },
    };
}

const widgets = new Map(form.widgets.map((w) => [w.name, w]));

// A control on another page is reached as a user reaches it: its tab first.
async function showPageOf(page, name) {
    const shown = widgets.get(name)?.tabPage;
    if (shown && !(await page.locator(`#${shown}`).isVisible()))
        await page.locator(`#${shown}-tab`).click();
}

// The field's whole text replaced as a paste replaces the selection: the
// paste event that Ctrl+V sends, with the text on its clipboard.
async function pasteOver(locator, text) {
    await locator.evaluate((field, pasted) => {
        field.focus();
        field.select();
        const data = new DataTransfer();
        data.setData('text/plain', pasted);
        field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
}

async function play(page, steps, messages) {
    for (const step of steps) {
        const control = step.select ?? step.check ?? step.fill ?? step.type ?? step.click ?? step.focus;
        if (control) await showPageOf(page, control);
        if ('select' in step) {
            await page.locator(`#${step.select}`).selectOption({ index: step.index });
        } else if ('check' in step) {
            await page.locator(`#${step.check}`).setChecked(step.on);
        } else if ('fill' in step) {
            await pasteOver(page.locator(`#${step.fill}`), step.text);
        } else if ('type' in step) {
            const field = page.locator(`#${step.type}`);
            await field.focus();
            await field.evaluate((f) => f.select());
            await page.keyboard.type(step.text);
        } else if ('click' in step) {
            await page.locator(`#${step.click}`).click();
        } else if ('focus' in step) {
            await page.locator(`#${step.focus}`).focus();
        } else if ('press' in step) {
            await page.keyboard.press(step.press);
        } else {
            throw new Error(`unknown action ${JSON.stringify(step)}`);
        }
        if (messages) await messages.answerOpen();
    }
}

async function expectWords(page, words) {
    for (const [register, settings] of Object.entries(words || {})) {
        const part = Registers.find((r) => r.name === register);
        const [hex, binary] = expectedLine(register, settings);
        await expect(page.locator(`#${part.hex}`), register).toHaveText(hex);
        await expect(page.locator(`#${part.binary}`), register).toHaveText(binary);
    }
}

// The texts the fields show after the actions.
async function expectTexts(page, texts) {
    for (const [name, text] of Object.entries(texts || {}))
        await expect(page.locator(`#${name}`), name).toHaveValue(text);
}

module.exports = {
    showPageOf, expectTexts, pasteOver, actions, form, Registers, tool, expectedLine, expectedCurrent, openPage, play, watchMessages,
    expectWords,
};
