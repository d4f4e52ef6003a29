// The keyboard and assistive technology: the form's tab order, the window's
// page-switch keys, and each control named by its caption in chromium's
// accessibility tree.
const { test, expect } = require('@playwright/test');
const { form, Registers, openPage } = require('./support');

const widgets = new Map(form.widgets.map((w) => [w.name, w]));
const pages = form.widgets.filter((w) => w.parent === 'PageControl');

// The caption a control is named by: its own, or its buddy label's.
function captionOf(name) {
    const widget = widgets.get(name);
    if (widget.caption) return widget.caption.trim();
    const label = form.widgets.find((w) => w.buddy === name);
    return label ? label.caption.trim() : widget.accessibleName;
}

async function accessibleName(page, cdp, selector) {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    return nodes[0].name?.value;
}

test.describe('tab order', () => {
    for (const [index, shown] of pages.entries()) {
        test(`follows the form's on ${shown.caption}`, async ({ page }) => {
            await openPage(page);
            await page.locator(`#${shown.name}-tab`).click();
            // The controls the Tab key reaches: those on no page or on this
            // one, enabled as the form opens.
            const expected = form.tabOrder
                .filter((name) => !widgets.get(name).tabPage || widgets.get(name).tabPage === shown.name)
                .filter((name) => widgets.get(name).enabled !== false)
                .map((name) => (name === 'PageControl' ? `${shown.name}-tab` : name));
            await page.locator(`#${expected[0]}`).focus();
            const visited = [expected[0]];
            for (let i = 1; i < expected.length; ++i) {
                await page.keyboard.press('Tab');
                visited.push(await page.evaluate(() => document.activeElement.id));
            }
            expect(visited).toEqual(expected);
            expect(index).toBeLessThan(Registers.length);
        });
    }
});

test.describe('page-switch keys', () => {
    const cases = [
        { name: 'Ctrl+Tab shows the next page', keys: ['Control+Tab'], page: 'TabChopConf' },
        { name: 'Ctrl+Shift+Tab wraps to the last page', keys: ['Control+Shift+Tab'], page: 'TabDrvConf' },
        { name: 'Ctrl+Tab twice and Ctrl+Shift+Tab back', keys: ['Control+Tab', 'Control+Tab', 'Control+Shift+Tab'], page: 'TabChopConf' },
    ];
    for (const c of cases) {
        test(c.name, async ({ page }) => {
            await openPage(page);
            await page.locator('#CheckDrvCtrlIntpol').focus();
            for (const key of c.keys) await page.keyboard.press(key);
            await expect(page.locator(`#${c.page}`)).toBeVisible();
            await expect(page.locator(`#${c.page}-tab`)).toHaveAttribute('aria-selected', 'true');
        });
    }

    test("the tabs' arrow keys move the focus with the page", async ({ page }) => {
        await openPage(page);
        await page.locator('#TabDrvCtrl-tab').focus();
        await page.keyboard.press('ArrowRight');
        await expect(page.locator('#TabChopConf-tab')).toBeFocused();
        await expect(page.locator('#TabChopConf')).toBeVisible();
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        await expect(page.locator('#TabDrvConf-tab')).toBeFocused();
    });
});

test.describe('accessible names', () => {
    test("every control of the tab order is named by its caption", async ({ page }) => {
        await openPage(page);
        const cdp = await page.context().newCDPSession(page);
        for (const name of form.tabOrder) {
            if (name === 'PageControl') continue;
            const shown = widgets.get(name).tabPage;
            if (shown) await page.locator(`#${shown}-tab`).click();
            expect(await accessibleName(page, cdp, `#${name}`), name).toBe(captionOf(name));
        }
        for (const shown of pages)
            expect(await accessibleName(page, cdp, `#${shown.name}-tab`)).toBe(shown.caption);
        await page.locator('#TabDrvCtrl-tab').click();
        for (const register of Registers)
            expect(await accessibleName(page, cdp, `#${register.hex}`))
                .toBe(widgets.get(register.hex).accessibleName);
        expect(await accessibleName(page, cdp, '#ImgEcoStride'))
            .toBe(widgets.get('ImgEcoStride').accessibleName);
    });

    test("the logo's page opens as a dialog and closes by keyboard", async ({ page }) => {
        await openPage(page);
        await page.locator('#ImgEcoStride').click();
        const dialog = page.getByRole('dialog', { name: widgets.get('ImgEcoStride').accessibleName });
        await expect(dialog).toBeVisible();
        await expect(dialog.frameLocator('iframe').locator('h1')).toHaveText('Adaptive current control');
        await page.keyboard.press('Escape');
        await expect(dialog).toHaveCount(0);
    });
});
