// The current group: RSense, CS and VSENSE give the texts of the native tool.
const { test, expect } = require('@playwright/test');
const { actions, openPage, play, expectedCurrent, expectTexts, pasteOver, showPageOf } = require('./support');

test.describe('current', () => {
    for (const row of actions.current) {
        test(row.name, async ({ page }) => {
            await openPage(page);
            await play(page, row.actions);
            await expectTexts(page, row.texts);
            const { rms, peak } = expectedCurrent(row.current);
            await expect(page.locator('#StaticCurrentRMS')).toHaveText(rms);
            await expect(page.locator('#StaticCurrentPeak')).toHaveText(peak);
        });
    }

    test("RSense shows the form's value in full as the page opens", async ({ page }) => {
        await openPage(page);
        await showPageOf(page, 'EditRSense');
        await expect(page.locator('#EditRSense')).toHaveValue('0.330000000000');
    });

    test("RSense's spin buttons step it and keep the focus", async ({ page }) => {
        await openPage(page);
        await showPageOf(page, 'EditRSense');
        const buttons = page.locator('#EditRSense + .spin-buttons button');
        await buttons.nth(1).click();
        await buttons.nth(1).click();
        await expect(page.locator('#EditRSense')).toHaveValue('0.310000000000');
        await expect(page.locator('#EditRSense')).toBeFocused();
        const { rms } = expectedCurrent(['--rsense', '0.31', '--cs', '0', '--vsense', '310']);
        await expect(page.locator('#StaticCurrentRMS')).toHaveText(rms);
    });

    test('a sense resistance of 0 empties both texts', async ({ page }) => {
        await openPage(page);
        await showPageOf(page, 'EditRSense');
        await pasteOver(page.locator('#EditRSense'), '0');
        await expect(page.locator('#StaticCurrentRMS')).toHaveText('');
        await expect(page.locator('#StaticCurrentPeak')).toHaveText('');
    });
});
