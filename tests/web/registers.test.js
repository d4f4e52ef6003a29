// Composing and decoding: every action of the table gives the words, the
// messages and the page that the native tool says the window gives.
const { test, expect } = require('@playwright/test');
const {
    actions, Registers, openPage, play, watchMessages, expectWords, expectTexts, expectedLine, pasteOver,
} = require('./support');

test.describe('the page as it opens', () => {
    test('shows the five words the window starts with, loading nothing from outside', async ({ page }) => {
        const { errors, outside } = await openPage(page);
        for (const register of Registers)
            await expectWords(page, { [register.name]: [] });
        await expect(page.getByRole('tab', { selected: true })).toHaveText('DRVCTRL');
        expect(errors).toEqual([]);
        expect(outside).toEqual([]);
    });
});

for (const behaviour of ['compose', 'emptySpin', 'decode', 'chopperMode', 'hexFilter', 'spinText']) {
    test.describe(behaviour, () => {
        for (const row of actions[behaviour]) {
            test(row.name, async ({ page }) => {
                await openPage(page);
                const messages = watchMessages(page);
                await play(page, row.actions, messages);
                await expectWords(page, row.words);
                await expectTexts(page, row.texts);
                expect(messages.seen).toEqual(row.message ? [row.message] : []);
                if (row.page)
                    await expect(page.locator(`#${row.page}`)).toBeVisible();
                for (const name of row.enabled || [])
                    await expect(page.locator(`#${name}`), name).toBeEnabled();
                for (const name of row.disabled || [])
                    await expect(page.locator(`#${name}`), name).toBeDisabled();
            });
        }
    });
}

test.describe('decode messages', () => {
    test("the dialog's buttons carry the window's captions and Alt letters", async ({ page }) => {
        await openPage(page);
        await pasteOver(page.locator('#EditSPIData'), 'G');
        await page.locator('#BtnDecodeSPIData').click();
        const ok = page.getByRole('alertdialog').getByRole('button', { name: 'OK', exact: true });
        await expect(ok).toHaveAttribute('accesskey', 'o');
    });

    test('the dialog takes the keyboard and gives the focus back', async ({ page }) => {
        await openPage(page);
        await pasteOver(page.locator('#EditSPIData'), 'G');
        await page.locator('#BtnDecodeSPIData').focus();
        await page.keyboard.press('Enter');
        const dialog = page.getByRole('alertdialog', { name: 'Error' });
        await expect(dialog).toBeVisible();
        await expect(dialog).toHaveAccessibleDescription('Something is wrong in the input data.');
        await expect(dialog.getByRole('button')).toBeFocused();
        await page.keyboard.press('Escape');
        await expect(dialog).toHaveCount(0);
        await expect(page.locator('#BtnDecodeSPIData')).toBeFocused();
    });

    test('a page composes once after the coil-current note is answered', async ({ page }) => {
        await openPage(page);
        await page.locator('#EditSPIData').fill('3FFFF');
        await page.locator('#BtnDecodeSPIData').click();
        await expect(page.getByRole('alertdialog', { name: 'Information' })).toBeVisible();
        const [hex] = expectedLine('DRVCTRL', ['--', 'encode', '--from', '3FFFF', 'DRVCTRL']);
        // The page still shows the word it had until the note is answered.
        await expect(page.locator('#StaticDrvCtrlHex')).toHaveText(expectedLine('DRVCTRL', [])[0]);
        await page.keyboard.press('Enter');
        await expect(page.locator('#StaticDrvCtrlHex')).toHaveText(hex);
    });
});
