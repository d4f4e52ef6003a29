// Configurations in and out: register files opened (picker, drop), saved and
// exported, copies on the clipboard, all as the native tool writes and reads them.
const { test, expect } = require('@playwright/test');
const { Registers, openPage, tool, expectedLine, showPageOf } = require('./support');

const settings = ['MRES=16', 'TOFF=4', 'CS=20'];

async function expectAllWords(page, args) {
    const lines = tool(['encode', ...args]).trim().split('\n');
    for (const [i, register] of Registers.entries()) {
        const [, hex, binary] = lines[i].split(/\s+/);
        await expect(page.locator(`#${register.hex}`)).toHaveText(hex);
        await expect(page.locator(`#${register.binary}`)).toHaveText(binary);
    }
}

async function openByKeys(page, name, text) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
    await chooser.setFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(text) });
}

async function menuCommand(page, field, caption) {
    await page.locator(`#${field}`).click({ button: 'right' });
    await page.getByRole('menuitem', { name: caption, exact: true }).click();
}

test.describe('open', () => {
    test('Ctrl+O opens a register file into every page and RSense', async ({ page }) => {
        await openPage(page);
        await openByKeys(page, 'motor.travix', tool(['encode', '--register-file', '--rsense', '0.47', ...settings]));
        await expectAllWords(page, settings);
        await expect(page.locator('#EditRSense')).toHaveValue('0.470000000000');
    });

    test('a dropped file opens as well', async ({ page }) => {
        await openPage(page);
        const text = tool(['encode', '--register-file', ...settings]);
        const transfer = await page.evaluateHandle((content) => {
            const data = new DataTransfer();
            data.items.add(new File([content], 'dropped.travix'));
            return data;
        }, text);
        await page.dispatchEvent('#FormConfigTravik', 'drop', { dataTransfer: transfer });
        await expectAllWords(page, settings);
    });

    test('a file with a bad line changes nothing and says why', async ({ page }) => {
        await openPage(page);
        await openByKeys(page, 'bad.travix', 'DRVCTRL 000004\nDRVCONF 080180\n');
        const dialog = page.getByRole('alertdialog', { name: 'Error' });
        await expect(dialog.locator('p')).toHaveText(
            'bad.travix, line 2: "080180" selects CHOPCONF, not DRVCONF\nNothing was loaded.');
        await page.keyboard.press('Enter');
        await expectAllWords(page, []);
    });

    test('RSense outside its range refuses the whole file', async ({ page }) => {
        await openPage(page);
        await openByKeys(page, 'far.travix', 'DRVCTRL 000004\nRSENSE 1001\n');
        await expect(page.getByRole('alertdialog', { name: 'Error' }).locator('p')).toHaveText(
            'far.travix: RSENSE 1001 lies outside the range of RSense, 0 to 1000 ohms.\nNothing was loaded.');
        await page.keyboard.press('Enter');
        await expectAllWords(page, []);
        await showPageOf(page, 'EditRSense');
        await expect(page.locator('#EditRSense')).toHaveValue('0.330000000000');
    });

    test('a word a page cannot show loads only when confirmed', async ({ page }) => {
        await openPage(page);
        await openByKeys(page, 'odd.travix', 'DRVCTRL 3FFFF\n');
        await expect(page.getByRole('alertdialog', { name: 'Warning' })).toHaveAccessibleDescription(
            'odd.travix holds words that the pages cannot show as they are:\n' +
            'DRVCTRL 03FFFF shows as 000309. This can also be coil current data.\nLoad the file anyway?');
        await page.getByRole('button', { name: 'Cancel' }).click();
        await expectAllWords(page, []);
        await openByKeys(page, 'odd.travix', 'DRVCTRL 3FFFF\n');
        await page.keyboard.press('Enter');
        const [hex] = expectedLine('DRVCTRL', ['--', 'encode', '--from', '3FFFF', 'DRVCTRL']);
        await expect(page.locator('#StaticDrvCtrlHex')).toHaveText(hex);
    });
});

test.describe('save and export', () => {
    test('Ctrl+S saves the register file the tool writes', async ({ page }) => {
        await openPage(page);
        await page.locator('#CbDrvCtrlMRes').selectOption({ index: 4 });
        const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Control+s')]);
        expect(download.suggestedFilename()).toBe('registers.travix');
        const saved = await (await download.createReadStream()).toArray();
        expect(Buffer.concat(saved).toString('utf8'))
            .toBe(tool(['encode', '--register-file', '--rsense', '0.33', 'MRES=16']));
    });

    test("the display's menu exports the tool's C header", async ({ page }) => {
        await openPage(page);
        await showPageOf(page, 'EditChopConfTOff');
        await page.locator('#EditChopConfTOff').fill('5');
        const [download] = await Promise.all([page.waitForEvent('download'),
            menuCommand(page, 'StaticChopConfHex', 'Export C header...')]);
        expect(download.suggestedFilename()).toBe('travix_registers.h');
        const header = Buffer.concat(await (await download.createReadStream()).toArray()).toString('utf8');
        expect(header).toBe(tool(['header'], tool(['encode', '--register-file', 'TOFF=5'])));
    });
});

test.describe('copy', () => {
    test.beforeEach(async ({ context }) => {
        await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    });

    test("a field's Copy puts its text on the clipboard", async ({ page }) => {
        await openPage(page);
        await menuCommand(page, 'StaticChopConfBin', 'Copy');
        const [, binary] = expectedLine('CHOPCONF', []);
        await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(binary);
    });

    test('Copy all datagrams gives the five words as register-file text', async ({ page }) => {
        await openPage(page);
        await page.locator('#CheckDrvCtrlIntpol').setChecked(true);
        await menuCommand(page, 'GrpRegisterDisplay', 'Copy all datagrams');
        const copied = await page.evaluate(() => navigator.clipboard.readText());
        expect(tool(['header'], copied)).toBe(tool(['header'], tool(['encode', '--register-file', 'INTPOL=1'])));
    });
});
