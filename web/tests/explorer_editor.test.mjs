// The explorer's generator editor in Chromium: points moved, added and
// removed, and an edit the engine cannot draw.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {check_clean, wait_data} from './support.mjs';
import {assert_matches_render, hash_fields, open_explorer, use_browser, wait_generator}
    from './explorer_support.mjs';

use_browser();

// An edit that the engine cannot draw, and the way back from it.
async function edit_too_far() {
    const page = await open_explorer('#mode=explore&p=6');
    await page.click('#toggle-editor');
    // The apex dragged far up: its segments longer than the base, so
    // the curve has no limit to draw down to the pixel. Halfway, with
    // a pause, the generator still contracts, but so little that its
    // frame keeps the engine busy for long: the next edit must not wait
    // for it.
    const apex = await (await page.$$('.editor-drawing .handle'))[1].boundingBox();
    const x = apex.x + apex.width / 2;
    await page.mouse.move(x, apex.y + apex.height / 2);
    await page.mouse.down();
    await page.mouse.move(x, apex.y - 150);
    await new Promise((resolve) => setTimeout(resolve, 300));
    await page.mouse.move(x, apex.y - 300);
    await page.mouse.up();
    // Halfway, the page warns that the generator barely contracts; then
    // the refusal, which stays over the last view once it is drawn
    // again, until the next input.
    const shown = await (await page.waitForFunction(() => {
        const message = document.getElementById('message');
        return location.hash === '#mode=explore&p=6&z=1&d=pixel' &&
               document.getElementById('explore').dataset.ready === '1' && !message.hidden && message.textContent;
    })).jsonValue();
    assert.match(shown, /could not be drawn.*does not contract/);
    await assert_matches_render(page, 'back to preset 6');
    await page.click('#zoom-in');  // the keys would go to the editor, which has the focus
    await page.waitForFunction(() => !location.hash.includes('z=1&') &&
        document.getElementById('explore').dataset.ready === '1' && document.getElementById('message').hidden,
                               {timeout: 10000});
    check_clean(page);
    await page.close();
}

describe('the generator editor', () => {
    test('moving, adding and removing points updates the hash and the picture', async () => {
        const page = await open_explorer('#mode=explore&p=6');
        await page.click('#toggle-editor');
        const handles = await page.$$('.editor-drawing .handle');
        assert.equal(handles.length, 3);
        // Keyboard: the middle point up by two steps of 0.01.
        await page.$$eval('.editor-drawing .handle', (all) => all[1].focus());
        await page.keyboard.press('ArrowUp');
        await page.keyboard.press('ArrowUp');
        await wait_generator(page, '0,0;0.5,0.2;1,0');
        await assert_matches_render(page, 'after moving a point');
        // Double-click the first segment: a point in its middle.
        const segment = await page.$('.editor-drawing .segment');
        const box = await segment.boundingBox();
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, {clickCount: 2});
        await wait_generator(page, '0,0;0.25,0.1;0.5,0.2;1,0');
        await assert_matches_render(page, 'after adding a point');
        // Select the new point with a click; Delete removes it.
        const added = await (await page.$$('.editor-drawing .handle'))[1].boundingBox();
        await page.mouse.click(added.x + added.width / 2, added.y + added.height / 2);
        await page.keyboard.press('Delete');
        await wait_generator(page, '0,0;0.5,0.2;1,0');
        // Dragging a handle moves its point.
        const middle = await (await page.$$('.editor-drawing .handle'))[1].boundingBox();
        await page.mouse.move(middle.x + middle.width / 2, middle.y + middle.height / 2);
        await page.mouse.down();
        await page.mouse.move(middle.x + middle.width / 2, middle.y + middle.height / 2 + 30, {steps: 3});
        await page.mouse.up();
        await page.waitForFunction(() => !location.hash.includes('g=0,0;0.5,0.2;1,0'));
        await wait_data(page, 'explore', 'ready', '1');
        const [, [x, y]] = (await hash_fields(page)).get('g').split(';').map((p) => p.split(',').map(Number));
        assert.ok(Math.abs(x - 0.5) < 0.02 && y < 0.2, `dragged down to ${x},${y}`);
        await assert_matches_render(page, 'after dragging a point');
        check_clean(page);
        await page.close();
    });

    test('an edit the engine cannot draw goes back to the last view, with the message', edit_too_far);
});
