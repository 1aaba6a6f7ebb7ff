// The explorer in Chromium: named curves, flags, initiators and colour
// along the curve, against koch-render's pictures of them.
import {describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {check_clean} from './support.mjs';
import {assert_matches_render, expect_refused, open_explorer, test_links_match_render, use_browser}
    from './explorer_support.mjs';

use_browser();

const named_links = [
    '#mode=explore&curve=dragon',
    '#mode=explore&curve=gosper&c=0.3,-0.2&z=3',
    '#mode=explore&curve=snowflake&d=4',
    '#mode=explore&curve=hilbert&c=0.25,0.75&z=1e30',
    '#mode=explore&p=7&f=pr&d=8',
    '#mode=explore&g=0,0;0.5,0.5;1,0&f=mm&i=0,0;1,0;0,0',
    // Stages beyond the 2000000 leaf segments of a default stage,
    // placed by their own box: 2^21 = 2097152, 4^11 = 4194304.
    '#mode=explore&curve=dragon&d=21',
    '#mode=explore&curve=koch&d=11',
];

describe('named curves, flags and initiators', () => {
    test_links_match_render(named_links);

    test('the curve menu lists the named curves and shows the dimension', async () => {
        const page = await open_explorer('#mode=explore&curve=koch');
        const names = await page.$$eval('#curve-menu option', (all) => all.map((o) => o.value).filter(Boolean));
        for (const name of ['koch', 'snowflake', 'dragon', 'twindragon', 'levy', 'terdragon', 'gosper', 'arrowhead',
                            'hilbert', 'peano', 'polya'])
            assert.ok(names.includes(name), name);
        // log 4 / log 3 = 1.26186...
        assert.equal(await page.$eval('#dimension', (e) => e.textContent), '1.2619');
        await page.select('#curve-menu', 'arrowhead');
        await page.waitForFunction(() => location.hash.includes('curve=arrowhead'));
        await assert_matches_render(page, 'after choosing the arrowhead');
        // log 3 / log 2 = 1.58496...
        assert.equal(await page.$eval('#dimension', (e) => e.textContent), '1.5850');
        check_clean(page);
        await page.close();
    });

    test('a click on a segment turns its copy: the hash, the marks and the picture follow', async () => {
        const page = await open_explorer('#mode=explore&g=0,0;0.5,0.5;1,0&d=6');
        await page.click('#toggle-editor');
        const segment = (await page.$$('.editor-drawing .segment'))[1];
        const box = await segment.boundingBox();
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => location.hash.includes('&f=pr&'));
        await assert_matches_render(page, 'the dragon by a click');
        assert.deepEqual(await page.$$eval('.editor-drawing .segment', (all) => all.map((e) => e.dataset.flag)),
                         ['p', 'r']);
        // Three more clicks: mirrored, both, and plain again (no f= then).
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => location.hash.includes('&f=pm&'));
        await assert_matches_render(page, 'mirrored');
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => location.hash.includes('&f=pb&'));
        await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => !location.hash.includes('f='));
        await assert_matches_render(page, 'plain again');
        check_clean(page);
        await page.close();
    });

    test('links with bad flags, initiators or names give the message and the default view', async () => {
        await expect_refused(['#mode=explore&p=1&f=pr', '#mode=explore&p=7&f=px', '#mode=explore&curve=nope',
                              '#mode=explore&curve=dragon&p=1', '#mode=explore&p=1&i=0,0',
                              '#mode=explore&p=1&i=0,0;0,0', '#mode=explore&curve=%3Cb%3E']);
    });
});

describe('colour along the curve', () => {
    const links = [
        '#mode=explore&curve=gosper&pal=viridis',
        '#mode=explore&curve=dragon&c=0.3,0.2&z=1e40&pal=rainbow',
        '#mode=explore&p=2&d=4&col=f80&bg=001020',
        '#mode=explore&curve=hilbert&d=5&pal=ff0000,0000ff,00ff00',
        // Colour deep down: the palette 3e99 times along t at zoom 1e50,
        // and spread over what the view shows.
        '#mode=explore&curve=hilbert&c=0.4123,0.3377&z=1e50&pal=rainbow&cyc=3e99',
        '#mode=explore&curve=hilbert&c=0.4123,0.3377&z=1e50&pal=rainbow&span=view',
        '#mode=explore&p=7&c=0.5,0.5&z=1e20&pal=magma&cyc=2.5e20&span=view',
    ];
    test_links_match_render(links);

    test('the colour menu sets the palette, kept across curves', async () => {
        const page = await open_explorer('#mode=explore&curve=levy');
        await page.select('#palette-menu', 'magma');
        await page.waitForFunction(() => location.hash.includes('pal=magma'));
        await assert_matches_render(page, 'levy in magma');
        await page.click('[data-preset-button="5"]');
        await page.waitForFunction(() => location.hash.includes('p=5') && location.hash.includes('pal=magma'));
        await assert_matches_render(page, 'preset 5 in magma');
        check_clean(page);
        await page.close();
    });

    test('the cycles box and the span menu set them in the link', async () => {
        const page = await open_explorer('#mode=explore&p=7&c=0.5,0.5&z=1e20&pal=rainbow');
        await page.type('#palette-cycles', '1e21');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => location.hash.includes('cyc=1e21'));
        await assert_matches_render(page, 'preset 7 at 1e20, the rainbow 1e21 times along t');
        await page.select('#palette-span', 'view');
        await page.waitForFunction(() => location.hash.includes('span=view'));
        await assert_matches_render(page, 'and over the view');
        check_clean(page);
        await page.close();
    });

    test('bad colours in a link give the message and the default view', async () => {
        await expect_refused(['#mode=explore&col=nope', '#mode=explore&bg=12345', '#mode=explore&pal=plasma',
                              '#mode=explore&pal=ff0000', '#mode=explore&col=%3Cb%3Ex%3C/b%3E',
                              '#mode=explore&pal=magma&cyc=0', '#mode=explore&pal=magma&cyc=1e121',
                              '#mode=explore&cyc=3', '#mode=explore&pal=magma&span=all']);
    });
});
