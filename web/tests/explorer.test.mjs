// The explorer mode in Chromium: views against koch-render's PNGs of the
// same view, gestures, the generator editor, reload, and downloads, the
// recording among them.
import {after, before, describe, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {PNG} from 'pngjs';
import {assert_same_picture, canvas_pixels, check_clean, launch, new_page, render_png, render_svg, serve,
        wait_data} from './support.mjs';

const width = 960, height = 640;  // the window, and so the explorer's canvas

let server, browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

async function open_explorer(hash) {
    const page = await new_page(browser, width, height);
    await page.goto(`${server.url}${hash}`);
    await wait_data(page, 'explore', 'ready', '1');
    return page;
}

// The hash's fields as a Map.
async function hash_fields(page) {
    const hash = await page.evaluate(() => location.hash.slice(1));
    return new Map(hash.split('&').map((part) => part.split('=')));
}

// koch-render's options for the view a hash describes, at the canvas size.
function render_args(fields) {
    const args = ['--size', `${width}x${height}`];
    if (fields.has('p'))
        args.push('-p', fields.get('p'));
    if (fields.has('g'))
        args.push('-g', fields.get('g').split(';').join(' '));
    if (fields.has('curve'))
        args.push('--curve', fields.get('curve'));
    if (fields.has('f'))
        args.push('--flags', fields.get('f'));
    if (fields.has('i'))
        args.push('--initiator', fields.get('i').split(';').join(' '));
    // Colours: rrggbb in the link, #rrggbb for koch-render.
    const colour = (c) => (/^[0-9a-fA-F]{3}(?:[0-9a-fA-F]{3})?$/.test(c) ? '#' + c : c);
    if (fields.has('col'))
        args.push('--color', colour(fields.get('col')));
    if (fields.has('bg'))
        args.push('--background', colour(fields.get('bg')));
    if (fields.has('pal'))
        args.push('--palette', fields.get('pal').split(',').map(colour).join(','));
    if (fields.has('c'))
        args.push('--center', fields.get('c'));
    args.push('--zoom', fields.get('z') ?? '1', '-d', fields.get('d') ?? 'pixel');
    return args;
}

// koch-render's picture of the view a hash describes.
function render_view(fields) {
    return render_png(render_args(fields));
}

async function assert_matches_render(page, what) {
    await wait_data(page, 'explore', 'ready', '1');
    const fields = await hash_fields(page);
    assert_same_picture(await canvas_pixels(page, 'explore'), render_view(fields), `${what} (${[...fields]})`);
}

// Lit pixels of a picture.
function lit(picture) {
    let n = 0;
    for (let i = 0; i < picture.rgba.length; i += 4)
        n += picture.rgba[i] > 0 ? 1 : 0;
    return n;
}

// One test a link: the page keeps the link and shows koch-render's pixels.
function test_links_match_render(links) {
    for (const link of links) {
        test(link.slice(0, 120), async () => {
            const page = await open_explorer(link);
            assert.equal(await page.evaluate(() => location.hash), link, 'the page keeps the link as it is');
            await assert_matches_render(page, link);
            check_clean(page);
            await page.close();
        });
    }
}

// Links read as refused: the message, no markup from them, and the
// default view.
async function expect_refused(links) {
    for (const link of links) {
        const page = await open_explorer(link);
        assert.match(await page.$eval('#message', (e) => e.textContent), /could not be used/, link);
        assert.equal(await page.$eval('#message b', () => 1).catch(() => 0), 0, 'no markup from the link');
        assert.equal(await page.evaluate(() => location.hash), '#mode=explore&p=1&z=1&d=pixel', link);
        await page.close();
    }
}

describe('a link gives the pixels of koch-render for the same view', () => {
    const links = [
        '#mode=explore&p=1',
        '#mode=explore&p=2&d=5',
        '#mode=explore&p=8&c=0.3,0.2&z=7.5&d=pixel',
        '#mode=explore&p=3&c=0.5,0&z=1e3&d=9',
        '#mode=explore&g=0,0;0.4,0;0.5,0.3;0.6,0;1,0&z=2&c=0.5,0.1',
        // Placed, as koch-render places it, by the stage shown.
        '#mode=explore&g=0,0;0.3,0.375;0.55,-0.125;1,0&z=2&c=0.3,0.375&d=2',
        // Deep: preset 7 near a point of its limit curve, 1e60 times.
        '#mode=explore&p=7&c=0.50000000000000000000000000000000000000000000000000000000000001,0.25&z=1e60&d=pixel',
        '#mode=explore&p=1&c=0.333333,0&z=1e100',
        // A zoom of more than 40 characters, and a centre of 1000 with 998
        // significant digits: as koch-render reads them.
        `#mode=explore&p=1&c=0.333333,0&z=1.394709${'0'.repeat(34)}1e+10&d=pixel`,
        `#mode=explore&p=7&c=0.5${'0'.repeat(60)}1${'0'.repeat(935)}7,0.25&z=1e60&d=pixel`,
    ];
    test_links_match_render(links);
});

describe('gestures change the hash and the picture', () => {
    test('wheel zooms in around the pointer; the view equals koch-render', async () => {
        const page = await open_explorer('#mode=explore&p=1');
        const before = await hash_fields(page);
        await page.mouse.move(300, 400);
        await page.mouse.wheel({deltaY: -500});
        await wait_data(page, 'explore', 'ready', '0', 5000).catch(() => {});
        await assert_matches_render(page, 'after the wheel');
        const fields = await hash_fields(page);
        assert.ok(Number(fields.get('z')) > Number(before.get('z') ?? 1), 'zoomed in');
        assert.ok(fields.has('c'), 'the centre is in the hash');
        check_clean(page);
        await page.close();
    });

    test('drag pans: the picture moves with the pointer', async () => {
        const page = await open_explorer('#mode=explore&p=4&c=0.5,0.2&z=1');
        const before = await canvas_pixels(page, 'explore');
        await page.mouse.move(500, 300);
        await page.mouse.down();
        await page.mouse.move(540, 330, {steps: 4});
        await page.mouse.up();
        await assert_matches_render(page, 'after the drag');
        const fields = await hash_fields(page);
        const [cx, cy] = fields.get('c').split(',').map(Number);
        // 40 px right and 30 px down at 768 * min(960/800, 640/600) = 819.2 px per unit:
        // the centre goes 40/819.2 left and 30/819.2 up (y up). Each of the
        // four moves keeps the centre to a ten-thousandth of a pixel.
        assert.ok(Math.abs(cx - (0.5 - 40 / 819.2)) < 4e-4 / 819.2, `centre x ${cx}`);
        assert.ok(Math.abs(cy - (0.2 + 30 / 819.2)) < 4e-4 / 819.2, `centre y ${cy}`);
        // Away from the canvas edges, the new picture is the old one moved by (40, 30).
        const after = await canvas_pixels(page, 'explore');
        let differing = 0;
        for (let y = 100; y < height - 100; ++y)
            for (let x = 100; x < width - 100; ++x)
                differing += after.rgba[4 * (y * width + x)] !== before.rgba[4 * ((y - 30) * width + x - 40)];
        assert.equal(differing, 0, 'pixels that did not move with the drag');
        check_clean(page);
        await page.close();
    });

    test('keys: + zooms, arrows pan, 0 returns to the whole curve', async () => {
        const page = await open_explorer('#mode=explore&p=5');
        await page.keyboard.press('+');
        await assert_matches_render(page, 'after +');
        assert.equal((await hash_fields(page)).get('z'), '1.41421356237');
        await page.keyboard.press('ArrowLeft');
        await assert_matches_render(page, 'after ArrowLeft');
        await page.keyboard.press('0');
        await assert_matches_render(page, 'after 0');
        assert.equal((await hash_fields(page)).get('z'), '1');
        check_clean(page);
        await page.close();
    });
});

describe('named curves, flags and initiators', () => {
    const links = [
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
    test_links_match_render(links);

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

    test('bad colours in a link give the message and the default view', async () => {
        await expect_refused(['#mode=explore&col=nope', '#mode=explore&bg=12345', '#mode=explore&pal=plasma',
                              '#mode=explore&pal=ff0000', '#mode=explore&col=%3Cb%3Ex%3C/b%3E']);
    });
});

// Waits for the hash to hold the generator: the edit has been taken.
function wait_generator(page, g) {
    return page.waitForFunction((g) => location.hash.includes(`&g=${g}&`), {timeout: 10000}, g);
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

    test('an edit the engine cannot draw goes back to the last view, with the message', async () => {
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
    });
});

// The depth list re-places an own generator by the stage chosen, as
// koch-render places it for that stage.
test('choosing a stage of an own generator gives koch-render\'s picture of it', async () => {
    const page = await open_explorer('#mode=explore&g=0,0;0.3,0.375;0.55,-0.125;1,0&z=2&c=0.3,0.375&d=pixel');
    await wait_data(page, 'explore', 'ready', '1');
    await page.select('#depth', '2');
    await page.waitForFunction(() => location.hash.endsWith('&d=2'));
    await assert_matches_render(page, 'stage 2 chosen');
    check_clean(page);
    await page.close();
});

test('a reload restores the view', async () => {
    const page = await open_explorer('#mode=explore&p=2&d=6');
    await page.mouse.move(200, 250);
    await page.mouse.wheel({deltaY: -300});
    await page.mouse.wheel({deltaY: -300});
    await wait_data(page, 'explore', 'ready', '1');
    await new Promise((resolve) => setTimeout(resolve, 300));
    await wait_data(page, 'explore', 'ready', '1');
    const hash = await page.evaluate(() => location.hash);
    const before = await canvas_pixels(page, 'explore');
    await page.reload();
    await wait_data(page, 'explore', 'ready', '1');
    assert.equal(await page.evaluate(() => location.hash), hash);
    assert_same_picture(await canvas_pixels(page, 'explore'), before, 'after the reload');
    check_clean(page);
    await page.close();
});

// Lets the page download into dir; returns arrived(name), which waits
// for the file and gives its bytes.
async function downloads_to(page, dir, seconds = 10) {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
    return async (name) => {
        for (let i = 0; i < 10 * seconds && !readdirSync(dir).includes(name); ++i)
            await new Promise((resolve) => setTimeout(resolve, 100));
        return readFileSync(join(dir, name));
    };
}

test('the PNG and SVG downloads are valid files of the view', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'koch-downloads-'));
    try {
        const page = await open_explorer('#mode=explore&p=1&c=0.5,0.15&z=3&d=4');
        const arrived = await downloads_to(page, dir);
        await page.click('#save-png');
        const png = PNG.sync.read(await arrived('koch.png'));
        assert_same_picture({width: png.width, height: png.height, rgba: Buffer.from(png.data)},
                            render_view(await hash_fields(page)), 'the downloaded PNG');
        await page.click('#save-svg');
        const bytes = await arrived('koch.svg');
        const svg = bytes.toString();
        assert.match(svg, new RegExp(`^<\\?xml[^>]*>\\n<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}"`));
        assert.match(svg, /<g fill="none" stroke="#ffff00" stroke-width="1">\n(<path d="M[-\d.e+,]+L[-\d.e+, ]+"\/>\n)+<\/g>\n<\/svg>\n$/);
        // koch-render's own file of the view, byte for byte.
        assert.ok(bytes.equals(render_svg(render_args(await hash_fields(page)))), 'the SVG is koch-render\'s');
        // The browser reads it back as a picture of the curve.
        const shown = await page.evaluate(async (text) => {
            const image = new Image();
            image.src = URL.createObjectURL(new Blob([text], {type: 'image/svg+xml'}));
            await image.decode();
            return [image.naturalWidth, image.naturalHeight];
        }, svg);
        assert.deepEqual(shown, [width, height]);
        assert.ok(lit(await canvas_pixels(page, 'explore')) > 1000);
        check_clean(page);
        await page.close();
    } finally {
        rmSync(dir, {recursive: true, force: true});
    }
});

test('the SVG of preset 8 at zoom 1 opens in xmllint and rsvg-convert, as koch-render\'s does', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'koch-downloads-'));
    try {
        const page = await open_explorer('#mode=explore&p=8');
        const arrived = await downloads_to(page, dir, 300);
        await page.click('#save-svg');
        const bytes = await arrived('koch.svg');
        assert.ok(bytes.length > 10e6, `${bytes.length} bytes: a file that needs its paths split`);
        const file = join(dir, 'koch.svg');
        execFileSync('xmllint', ['--noout', file], {stdio: 'pipe'});
        execFileSync('rsvg-convert', ['-o', join(dir, 'koch.png'), file], {stdio: 'pipe'});
        assert.ok(bytes.equals(render_svg(render_args(await hash_fields(page)))), 'the SVG is koch-render\'s');
        check_clean(page);
        await page.close();
    } finally {
        rmSync(dir, {recursive: true, force: true});
    }
});

// Record, zooming in a few times, Stop: the download is a WebM of the
// canvas that ffprobe reads frame by frame, at the canvas's size.
test('Record downloads a WebM of what the canvas showed, which ffprobe reads', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'koch-downloads-'));
    try {
        const page = await open_explorer('#mode=explore&p=7&c=0.5,0.5&z=2');
        const arrived = await downloads_to(page, dir, 60);
        await page.click('#record');
        assert.equal(await page.$eval('#record', (b) => b.textContent), 'Stop');
        for (let i = 0; i < 4; ++i) {
            await page.click('#zoom-in');
            await wait_data(page, 'explore', 'ready', '1');
            await new Promise((resolve) => setTimeout(resolve, 200));
        }
        await page.click('#record');
        assert.equal(await page.$eval('#record', (b) => b.textContent), 'Record');
        const bytes = await arrived('koch.webm');
        assert.ok(bytes.length > 0, 'an empty file');
        const probe = execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-count_frames',
                                               '-show_entries', 'stream=codec_name,width,height,nb_read_frames',
                                               '-of', 'default=noprint_wrappers=1', join(dir, 'koch.webm')]);
        const fields = new Map(probe.toString().trim().split('\n').map((line) => line.split('=')));
        assert.match(fields.get('codec_name'), /^vp[89]$/);
        assert.equal(fields.get('width'), String(width));
        assert.equal(fields.get('height'), String(height));
        // A canvas stream has a frame each time the canvas is drawn: at
        // least one for each of the four zooms.
        assert.ok(Number(fields.get('nb_read_frames')) >= 4, `${fields.get('nb_read_frames')} frames`);
        check_clean(page);
        await page.close();
    } finally {
        rmSync(dir, {recursive: true, force: true});
    }
});

// Opens a link with the worker's answers held back, while window.hold
// is true, until release() (or release_one(), the oldest): input then
// comes before the frame it moves. With `cores`, the page sees that many
// cores, and so draws a frame in that many bands; window.bands lists the
// bands asked for.
async function open_held(hash, cores = 0) {
    const page = await new_page(browser, width, height);
    if (cores)
        await page.evaluateOnNewDocument((n) => {
            Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', {get: () => n});
        }, cores);
    await page.evaluateOnNewDocument(() => {
        const held = [];
        window.hold = false;
        window.release = () => {
            window.hold = false;
            for (const answer of held.splice(0))
                answer();
        };
        window.release_one = () => held.shift()();
        window.held_count = () => held.length;
        window.bands = [];
        const post = Worker.prototype.postMessage;
        Worker.prototype.postMessage = function (msg, ...rest) {
            if (msg.band)
                window.bands.push(msg.band);
            return post.call(this, msg, ...rest);
        };
        const own = Object.getOwnPropertyDescriptor(Worker.prototype, 'onmessage');
        Object.defineProperty(Worker.prototype, 'onmessage', {
            get() { return own.get.call(this); },
            set(handler) {
                own.set.call(this, (event) => {
                    if (window.hold && event.data.id !== undefined)
                        held.push(() => handler(event));
                    else
                        handler(event);
                });
            },
        });
    });
    await page.goto(`${server.url}${hash}`);
    return page;
}

// Drags the canvas 40 px right and 30 px down, in four moves.
async function drag(page) {
    await page.mouse.move(500, 300);
    await page.mouse.down();
    await page.mouse.move(540, 330, {steps: 4});
    await page.mouse.up();
}

// Each of the four moves keeps the centre to a ten-thousandth of a pixel.
function assert_center(fields, x, y, per_unit) {
    const [cx, cy] = fields.get('c').split(',').map(Number);
    assert.ok(Math.abs(cx - x) < 4e-4 / per_unit && Math.abs(cy - y) < 4e-4 / per_unit, `centre ${cx},${cy}`);
}

// The explorer is up, at the window's size, before its first frame.
function wait_canvas(page) {
    return page.waitForFunction((w) => !document.getElementById('explore-mode').hidden &&
                                document.getElementById('explore').width === w, {}, width);
}

// Opens the explorer with its first frame held back, drags and presses
// + meanwhile, then lets the frame come; the view must then be
// koch-render's.
async function drag_and_zoom_before_frame(hash) {
    const page = await open_held(hash);
    await page.evaluate(() => { window.hold = true; });
    await wait_canvas(page);
    await drag(page);
    await page.keyboard.press('+');
    await page.evaluate(() => window.release());
    await assert_matches_render(page, 'after the drag and +');
    return page;
}

describe('input before the frame it moves arrives', () => {
    test('a drag and + before the first frame', async () => {
        const page = await drag_and_zoom_before_frame('#mode=explore&p=4&c=0.5,0.2&z=1');
        const fields = await hash_fields(page);
        assert.equal(fields.get('z'), '1.41421356237');
        // As in the drag above: 819.2 px per unit at zoom 1; + keeps the centre.
        assert_center(fields, 0.5 - 40 / 819.2, 0.2 + 30 / 819.2, 819.2);
        check_clean(page);
        await page.close();
    });

    test('an own generator: the input waits for its placement', async () => {
        const page = await drag_and_zoom_before_frame('#mode=explore&g=0,0;0.4,0;0.5,0.3;0.6,0;1,0&z=2&c=0.5,0.1');
        const fields = await hash_fields(page);
        assert.equal(fields.get('z'), '2.82842712475');
        const [cx, cy] = fields.get('c').split(',').map(Number);
        assert.ok(cx < 0.5 && cy > 0.1, `moved against the drag: ${cx},${cy}`);
        check_clean(page);
        await page.close();
    });

    test('a drag just after switching curves moves by the new curve\'s scale', async () => {
        const page = await open_held('#mode=explore&p=1');
        await wait_data(page, 'explore', 'ready', '1');
        await page.evaluate(() => { window.hold = true; });
        await page.click('[data-preset-button="5"]');
        await drag(page);
        await page.evaluate(() => window.release());
        await assert_matches_render(page, 'after the switch and the drag');
        // Preset 5: origin (280, 440), 384 px per unit, so 409.6 on this
        // canvas; the centre starts at the middle of its 800 x 600 picture.
        const fields = await hash_fields(page);
        assert.equal(fields.get('p'), '5');
        assert_center(fields, (399.5 - 280) / 384 - 40 / 409.6, (440 - 299.5) / 384 + 30 / 409.6, 409.6);
        check_clean(page);
        await page.close();
    });
});

describe('a frame drawn in bands, one a core', () => {
    test('the bands make up koch-render\'s picture, for any number of cores', async () => {
        for (const cores of [1, 3, 7]) {
            const page = await open_held('#mode=explore&p=7&c=0.5,0.5&z=1e6', cores);
            await assert_matches_render(page, `${cores} bands`);
            // The last frame's bands, four a core: rows 0 .. height in turn.
            const count = 4 * cores;
            const bands = (await page.evaluate(() => window.bands)).slice(-count);
            const rows = Array.from({length: count + 1}, (_, i) => Math.floor(height * i / count));
            assert.deepEqual(bands, rows.slice(1).map((bottom, i) => [rows[i], bottom]));
            check_clean(page);
            await page.close();
        }
    });

    test('a cancel mid-frame drops all its bands: none is left on the canvas', async () => {
        const page = await open_held('#mode=explore&p=8&c=0.25,0.433013&z=30', 3);
        await page.evaluate(() => { window.hold = true; });
        await wait_canvas(page);
        // The first band of each worker drawn and held; one goes through,
        // and that worker is drawing its next band.
        await page.waitForFunction(() => window.held_count() >= 3, {timeout: 5000}).catch(async (e) => {
            throw new Error(`${e.message}: ${await page.evaluate(() => JSON.stringify([window.bands, window.held_count()]))}`);
        });
        await page.evaluate(() => window.release_one());
        await page.keyboard.press('+');
        await page.keyboard.press('ArrowLeft');
        await page.evaluate(() => window.release());
        await assert_matches_render(page, 'after + and ArrowLeft mid-frame');
        const fields = await hash_fields(page);
        assert.equal(fields.get('z'), '42.4264068712');
        check_clean(page);
        await page.close();
    });
});

// PNG clicked while a frame is drawing saves that frame once it is up,
// not the last one, moved by the preview.
test('PNG during a frame saves the new view', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'koch-downloads-'));
    try {
        const page = await open_explorer('#mode=explore&p=7&c=0.5,0.25&z=2');
        const arrived = await downloads_to(page, dir);
        await page.keyboard.press('+');
        await page.click('#save-png');
        const png = PNG.sync.read(await arrived('koch.png'));
        const fields = await hash_fields(page);
        assert.equal(fields.get('z'), '2.82842712475');
        assert_same_picture({width: png.width, height: png.height, rgba: Buffer.from(png.data)}, render_view(fields),
                            'the PNG of the new view');
        await page.close();
    } finally {
        rmSync(dir, {recursive: true, force: true});
    }
});
