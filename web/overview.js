// The explorer's overview: an inset that shows the whole curve, the view
// marked on it, and a click on it that moves the view there.

const width = 160, height = 120;  // the inset's pixels
const parts_max = 2000000;        // the inset's frame stops after this many parts

export class Overview {
    // current() gives the explorer's curve, view_box() its view in curve
    // units, {center: [x, y], width, height, rotate}, once the curve is placed;
    // on_jump(x, y) hears of a click, at curve point x, y.
    constructor(root, engine, {depth_pixel}, {current, view_box, on_jump}) {
        this.canvas = root.querySelector('#overview');
        this.marker = root.querySelector('#overview-marker');
        this.engine = engine;
        this.depth_pixel = depth_pixel;
        this.current = current;
        this.view_box = view_box;
        this.on_jump = on_jump;
        this.drawn_of = null;     // the curve drawn, and its colours
        this.drawn_colours = null;
        this.marker.addEventListener('click', (event) => this.jump(event));
    }

    // A new curve: the inset waits for its picture.
    reset() {
        this.canvas.dataset.ready = '0';
    }

    // The whole curve in the inset, once for each curve (and colours);
    // the curve's placement must be known.
    async draw(curve, colours) {
        if (this.drawn_of === curve && this.drawn_colours === colours)
            return this.mark();
        this.drawn_of = curve;
        this.drawn_colours = colours;
        try {
            const reply = await this.engine.call({op: 'draw', curve, max_parts: parts_max,
                                                  view: {width, height, cx: '', cy: '', zoom: '1',
                                                         depth: this.depth_pixel, colours}});
            if (curve !== this.current())
                return;
            const image = new ImageData(new Uint8ClampedArray(reply.rgba), width, height);
            this.canvas.getContext('2d').putImageData(image, 0, 0);
            this.canvas.dataset.ready = '1';
            this.mark();
        } catch {
            this.drawn_of = null;  // drawn with the next frame
        }
    }

    // The inset's frame: pixels per curve unit, and the curve point at its
    // middle (the middle of the curve's own frame, as at zoom 1).
    frame() {
        const p = this.current().placement;
        return {k: p.scale * Math.min(width / p.width, height / p.height),
                x: ((p.width - 1) / 2 - p.ox) / p.scale, y: (p.oy - (p.height - 1) / 2) / p.scale};
    }

    // Marks the view on the inset: its outline, or a cross where it is
    // too small to see.
    mark() {
        if (!this.current()?.placement)
            return;
        const box = this.view_box(), f = this.frame();
        const [cx, cy] = box.center;
        const x = (width - 1) / 2 + (cx - f.x) * f.k, y = (height - 1) / 2 - (cy - f.y) * f.k;
        const w = box.width * f.k, h = box.height * f.k;
        const context = this.marker.getContext('2d');
        context.clearRect(0, 0, width, height);
        context.strokeStyle = '#ff4040';
        context.lineWidth = 1.5;
        if (w >= 4 && h >= 4) {
            // A turned view is a turned box: counterclockwise, on y down.
            context.save();
            context.translate(x, y);
            context.rotate(-(box.rotate || 0) * Math.PI / 180);
            context.strokeRect(-w / 2, -h / 2, w, h);
            context.restore();
        } else {
            context.beginPath();
            context.moveTo(x - 6, y);
            context.lineTo(x + 6, y);
            context.moveTo(x, y - 6);
            context.lineTo(x, y + 6);
            context.stroke();
        }
    }

    // A click on the inset: the curve point under it.
    jump(event) {
        if (!this.current().placement)
            return;
        const box = this.marker.getBoundingClientRect();
        const px = (event.clientX - box.left) * width / box.width;
        const py = (event.clientY - box.top) * height / box.height;
        const f = this.frame();
        this.on_jump(f.x + (px - (width - 1) / 2) / f.k, f.y - (py - (height - 1) / 2) / f.k);
    }
}
