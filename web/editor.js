// The generator editor: the generator's points as handles on a small
// drawing of it. Drag a handle to move its point, double-click a segment
// to add a point in its middle, select a handle and press Delete to
// remove it; arrow keys move the selected point; as many points as
// koch-render takes (the engine's points_min to points_max). A click on
// a segment turns its copy of the curve to the engine's next flag (its
// facts' flags in turn, plain first, and plain again after the last);
// each segment shows its copy's direction (an arrow) and the side it
// bends to (a tick). Calls on_change(points, flags) with the new points
// and flags after each edit.

const svg_ns = 'http://www.w3.org/2000/svg';
const width = 280, height = 180;  // the drawing, in its own pixels
const step = 0.01;                // arrow-key move, curve units

function element(name, attributes) {
    const e = document.createElementNS(svg_ns, name);
    for (const [key, value] of Object.entries(attributes))
        e.setAttribute(key, String(value));
    return e;
}

// Three decimals, as short text reads back; enough for a hand edit.
const tidy = (v) => Math.round(v * 1000) / 1000;

export class Editor {
    // limits and flags are the engine's facts.
    constructor(parent, {limits: {points_min, points_max}, flags}, on_change) {
        this.points_min = points_min;
        this.points_max = points_max;
        this.kinds = new Map(flags.map((f, i) => [f.letter, {...f, next: flags[(i + 1) % flags.length].letter}]));
        this.plain = flags[0].letter;
        this.on_change = on_change;
        this.points = [];
        this.flags = [];  // one letter per segment
        this.selected = -1;
        this.frame = {x0: -0.25, y0: 0.6, unit: 186};  // curve point (x0, y0) at the top-left
        this.svg = element('svg', {viewBox: `0 0 ${width} ${height}`, class: 'editor-drawing',
                                   role: 'group', 'aria-label': 'Generator points'});
        parent.append(this.svg);
    }

    // Shows the points and flags ('' for all plain), fitting the drawing
    // around them.
    set(points, flags = '') {
        const letters = Array.from({length: points.length - 1}, (_, i) => flags[i] ?? this.plain);
        if (JSON.stringify(points) === JSON.stringify(this.points) && letters.join('') === this.flags.join(''))
            return;  // the editor's own edit coming back
        const focused = [...this.svg.querySelectorAll('.handle')].indexOf(document.activeElement);
        this.points = points.map(([x, y]) => [x, y]);
        this.flags = letters;
        this.selected = Math.min(this.selected, this.points.length - 1);
        this.fit();
        this.draw();
        if (focused >= 0)
            this.svg.querySelectorAll('.handle')[Math.min(focused, this.points.length - 1)]?.focus();
    }

    fit() {
        const xs = this.points.map(([x]) => x), ys = this.points.map(([, y]) => y);
        const x0 = Math.min(...xs), x1 = Math.max(...xs), y0 = Math.min(...ys), y1 = Math.max(...ys);
        const unit = Math.min((width - 40) / Math.max(x1 - x0, 1e-9), (height - 40) / Math.max(y1 - y0, 1e-9), 400);
        this.frame = {x0: (x0 + x1) / 2 - width / 2 / unit, y0: (y0 + y1) / 2 + height / 2 / unit, unit};
    }

    to_svg([x, y]) {
        const f = this.frame;
        return [(x - f.x0) * f.unit, (f.y0 - y) * f.unit];
    }

    from_svg(sx, sy) {
        const f = this.frame;
        return [tidy(f.x0 + sx / f.unit), tidy(f.y0 - sy / f.unit)];
    }

    changed() {
        this.draw();
        this.on_change(this.points.map(([x, y]) => [x, y]), this.flags.join(''));
    }

    // Segment i's copy: the next of the flags, in turn.
    turn(i) {
        this.flags[i] = this.kinds.get(this.flags[i]).next;
        this.changed();
    }

    // Rebuilds the drawing: segments (click to turn the copy, double-click
    // to add a point) with their marks, then handles.
    draw() {
        this.svg.replaceChildren();
        const at = this.points.map((p) => this.to_svg(p));
        at.slice(1).forEach(([x1, y1], i) => {
            const [x0, y0] = at[i];
            const flag = this.flags[i];
            const line = element('line', {x1: x0, y1: y0, x2: x1, y2: y1, class: `segment flag-${flag}`,
                                          'data-segment': i, 'data-flag': flag});
            const title = element('title', {});
            title.textContent = `segment ${i + 1}: ${this.kinds.get(flag).meaning} copy (click to change)`;
            line.append(title);
            // A first click waits for a possible second one: a double
            // click adds a point and leaves the copy as it was.
            let pending = null;
            line.addEventListener('click', (event) => {
                if (event.detail > 1) {
                    clearTimeout(pending);
                    return;
                }
                pending = setTimeout(() => this.turn(i), 250);
            });
            line.addEventListener('dblclick', () => this.insert(i));
            this.svg.append(line, ...this.marks(x0, y0, x1, y1, flag));
        });
        at.forEach(([x, y], i) => {
            const handle = element('circle', {cx: x, cy: y, r: 7, tabindex: 0, role: 'button',
                                              class: i === this.selected ? 'handle selected' : 'handle',
                                              'aria-label': `point ${i + 1} of ${at.length}`});
            handle.addEventListener('pointerdown', (event) => this.grab(event, i));
            handle.addEventListener('keydown', (event) => this.key(event, i));
            handle.addEventListener('focus', () => this.select(i, false));
            this.svg.append(handle);
        });
    }

    // The copy's marks on segment (x0, y0) -> (x1, y1), drawing units (y
    // down): an arrow at the middle pointing the way the copy runs, and a
    // tick on the side it bends to, left of the segment unless mirrored.
    marks(x0, y0, x1, y1, flag) {
        const length = Math.hypot(x1 - x0, y1 - y0);
        if (length < 1e-9)
            return [];
        const {reversed, mirrored} = this.kinds.get(flag);
        const [ux, uy] = [(x1 - x0) / length * (reversed ? -1 : 1), (y1 - y0) / length * (reversed ? -1 : 1)];
        const [mx, my] = [(x0 + x1) / 2, (y0 + y1) / 2];
        // Left of the segment as it is drawn, y down: (dy, -dx).
        const [lx, ly] = [(y1 - y0) / length, -(x1 - x0) / length];
        const side = mirrored ? -1 : 1, a = 6;
        const arrow = element('path', {class: 'mark', d: `M${mx - a * ux + a * 0.6 * uy},${my - a * uy - a * 0.6 * ux}` +
                                                         `L${mx + a * ux},${my + a * uy}` +
                                                         `L${mx - a * ux - a * 0.6 * uy},${my - a * uy + a * 0.6 * ux}`});
        const tick = element('line', {class: 'mark', x1: mx, y1: my, x2: mx + side * 10 * lx, y2: my + side * 10 * ly});
        return [arrow, tick];
    }

    select(i, redraw = true) {
        if (this.selected === i)
            return;
        this.selected = i;
        if (redraw) {
            this.draw();
            this.svg.querySelectorAll('.handle')[i]?.focus();
        } else {
            this.svg.querySelectorAll('.handle').forEach((h, j) => h.classList.toggle('selected', j === i));
        }
    }

    // Adds a point in the middle of segment i.
    insert(i) {
        if (this.points.length >= this.points_max)
            return;
        const [[x0, y0], [x1, y1]] = [this.points[i], this.points[i + 1]];
        this.points.splice(i + 1, 0, [tidy((x0 + x1) / 2), tidy((y0 + y1) / 2)]);
        this.flags.splice(i + 1, 0, this.flags[i]);  // both halves keep the segment's copy
        this.selected = i + 1;
        this.changed();
        this.svg.querySelectorAll('.handle')[i + 1]?.focus();
    }

    remove(i) {
        if (this.points.length <= this.points_min)
            return;
        this.points.splice(i, 1);
        this.flags.splice(Math.min(i, this.flags.length - 1), 1);  // the two segments at point i become one
        this.selected = Math.min(i, this.points.length - 1);
        this.changed();
        this.svg.querySelectorAll('.handle')[this.selected]?.focus();
    }

    // Drags handle i with the pointer.
    grab(event, i) {
        event.preventDefault();
        this.select(i);
        // The drawing is rebuilt on each move, so the drawing holds the pointer.
        this.svg.setPointerCapture(event.pointerId);
        const move = (e) => {
            const box = this.svg.getBoundingClientRect();
            const sx = (e.clientX - box.left) * width / box.width;
            const sy = (e.clientY - box.top) * height / box.height;
            this.points[i] = this.from_svg(sx, sy);
            this.changed();
        };
        const up = () => {
            this.svg.removeEventListener('pointermove', move);
            this.svg.removeEventListener('pointerup', up);
            this.fit();
            this.draw();
            this.svg.querySelectorAll('.handle')[i]?.focus();
        };
        this.svg.addEventListener('pointermove', move);
        this.svg.addEventListener('pointerup', up);
    }

    key(event, i) {
        const moves = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, step], ArrowDown: [0, -step]};
        if (event.key === 'Delete' || event.key === 'Backspace') {
            this.remove(i);
        } else if (event.key in moves) {
            const [dx, dy] = moves[event.key];
            this.points[i] = [tidy(this.points[i][0] + dx), tidy(this.points[i][1] + dy)];
            this.changed();
            this.svg.querySelectorAll('.handle')[i]?.focus();
        } else if (event.key === 'Insert' || event.key === 'a') {
            this.insert(Math.min(i, this.points.length - 2));
        } else {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
    }
}
