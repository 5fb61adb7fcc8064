// The layout check: run inside a page (`page.evaluate(layoutFaults)`), it
// answers what a person would see wrong on the screen as it stands, one line
// per fault:
// - a control (a form control, link, an element in a control's role or one
//   in the tab order) shown on screen but covered by another element where
//   it would be clicked (its middle and inset corners are sampled; a hit on the
//   control itself, inside it or on its own label is fine);
// - a control cut by its scrolling container: partly outside the
//   container's client box in an axis the container cannot scroll, or lying
//   under its scroll bar (a control scrolled wholly out of view is fine).
//   The program's web view draws overlay scroll bars, `overlayScrollbar`
//   pixels thick, over the end edges of a box whose content overflows; they
//   take no room and catch the clicks under them. Where a box's bar takes no
//   room (the program, headless chromium) the check puts such a bar there;
//   where it does, the bar is the room between the client box and the
//   borders;
// - a panel of the frame (`data-frame-panel`) that shows less width than its
//   CSS min-width, its minimum;
// - text cut without an ellipsis: its own text overflows a box that clips it
//   in an axis that box cannot scroll, unless that box ends the line with an
//   ellipsis or clamps its lines.
// - with `strict`: a control partly outside the window where nothing
//   around it scrolls it in, and text whose contrast with what lies behind
//   it is below 4.5:1 (3:1 for large text; disabled controls and text over
//   pictures are not judged).
// While a modal dialog is open only the topmost one is checked: what lies
// under its backdrop cannot be reached by design. The function is
// self-contained because the page receives only its source text.
export function layoutFaults({ overlayScrollbar = 13, strict = false } = {}) {
  const CONTROL =
    "button, a[href], input:not([type=hidden]), select, textarea, [role=button], [role=switch], [role=tab], " +
    "[role=checkbox], [role=radio], [role=slider], [role=menuitem], [role=menuitemcheckbox], " +
    "[role=menuitemradio], [role=option], [role=combobox], [tabindex]:not([tabindex^='-'])";
  const TOLERANCE = 1;
  const faults = [];

  const css = (el) => getComputedStyle(el);
  const shown = (el) => {
    if (el.closest("[inert]")) return false;
    if (!el.checkVisibility({ visibilityProperty: true, opacityProperty: true })) return false;
    const box = el.getBoundingClientRect();
    return box.width > 1 && box.height > 1;
  };
  const short = (text) => (text.length > 48 ? text.slice(0, 47) + "…" : text);
  const nameOf = (el) => {
    const labelledBy = el.getAttribute("aria-labelledby");
    if (labelledBy) {
      const text = labelledBy
        .split(/\s+/)
        .map((id) => document.getElementById(id)?.textContent ?? "")
        .join(" ");
      if (text.trim()) return text.replace(/\s+/g, " ").trim();
    }
    const label = el.getAttribute("aria-label") ?? el.labels?.[0]?.textContent ?? el.getAttribute("title");
    return (label || el.textContent || el.getAttribute("placeholder") || "").replace(/\s+/g, " ").trim();
  };
  const selectorOf = (el) => {
    const classes = [...el.classList].slice(0, 2).map((c) => "." + c);
    return el.tagName.toLowerCase() + (el.id ? "#" + el.id : "") + classes.join("");
  };
  const describe = (el) => {
    const role = el.getAttribute("role") ?? el.tagName.toLowerCase();
    return `${role} "${short(nameOf(el))}" (${selectorOf(el)})`;
  };
  const report = (el, what) => faults.push(`${describe(el)}: ${what}`);

  /** The box inside the borders and scroll bars, where content shows. */
  const clientBox = (el) => {
    const box = el.getBoundingClientRect();
    const left = box.left + el.clientLeft;
    const top = box.top + el.clientTop;
    return { left, top, right: left + el.clientWidth, bottom: top + el.clientHeight, box };
  };
  const clips = (style, axis) => style[axis] !== "visible";
  const scrolls = (style, axis) => style[axis] === "auto" || style[axis] === "scroll";
  const ancestors = (el) => {
    const list = [];
    for (let at = el.parentElement; at && at !== document.documentElement; at = at.parentElement) list.push(at);
    return list;
  };
  const intersect = (a, b) => ({
    left: Math.max(a.left, b.left),
    top: Math.max(a.top, b.top),
    right: Math.min(a.right, b.right),
    bottom: Math.min(a.bottom, b.bottom),
  });
  const empty = (r) => r.right - r.left < 1 || r.bottom - r.top < 1;
  /** The part of the element's box that is not clipped away by its ancestors or the window. */
  const visiblePart = (el, box = el.getBoundingClientRect()) => {
    let part = { left: box.left, top: box.top, right: box.right, bottom: box.bottom };
    part = intersect(part, { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight });
    for (const at of ancestors(el)) {
      const style = css(at);
      if (clips(style, "overflowX") || clips(style, "overflowY")) part = intersect(part, clientBox(at));
    }
    return part;
  };

  /**
   * The boxes that cut `box` in an axis they cannot scroll, walking out from
   * `first`. What an inner box already clips away, scrolled or cut, no longer
   * counts against the boxes around it.
   */
  const cuts = (box, first) => {
    const found = [];
    let left = box;
    for (let at = first; at && at !== document.documentElement; at = at.parentElement) {
      const style = css(at);
      if (!clips(style, "overflowX") && !clips(style, "overflowY")) continue;
      const inner = clientBox(at);
      const x =
        clips(style, "overflowX") &&
        !scrolls(style, "overflowX") &&
        (left.left < inner.left - TOLERANCE || left.right > inner.right + TOLERANCE);
      const y =
        clips(style, "overflowY") &&
        !scrolls(style, "overflowY") &&
        (left.top < inner.top - TOLERANCE || left.bottom > inner.bottom + TOLERANCE);
      if (x || y) found.push({ at, style, x, y });
      left = intersect(left, inner);
      if (empty(left)) break;
    }
    return found;
  };

  /** The scroll bars of a box: drawn in its own room, or laid over its content's end edges. */
  const scrollBars = (el, style, inner) => {
    const bars = [];
    if (style.scrollbarWidth === "none") return bars;
    const rtl = style.direction === "rtl";
    const roomX = inner.box.width - el.clientLeft - el.clientWidth - parseFloat(style.borderRightWidth);
    const roomY = inner.box.height - el.clientTop - el.clientHeight - parseFloat(style.borderBottomWidth);
    if (scrolls(style, "overflowY") && (roomX > TOLERANCE || el.scrollHeight > el.clientHeight + TOLERANCE)) {
      const width = roomX > TOLERANCE ? roomX : overlayScrollbar;
      const left =
        roomX > TOLERANCE ? (rtl ? inner.left - width : inner.right) : rtl ? inner.left : inner.right - width;
      bars.push({ axis: "vertical", left, right: left + width, top: inner.top, bottom: inner.bottom });
    }
    if (scrolls(style, "overflowX") && (roomY > TOLERANCE || el.scrollWidth > el.clientWidth + TOLERANCE)) {
      const height = roomY > TOLERANCE ? roomY : overlayScrollbar;
      const top = roomY > TOLERANCE ? inner.bottom : inner.bottom - height;
      bars.push({ axis: "horizontal", left: inner.left, right: inner.right, top, bottom: top + height });
    }
    return bars;
  };

  const modals = [...document.querySelectorAll('[aria-modal="true"]')].filter(shown);
  const scope = modals.at(-1) ?? document.body;

  // Controls: covered, cut or under a scroll bar.
  for (const el of scope.querySelectorAll(CONTROL)) {
    if (!shown(el) || el.closest(".vq-visually-hidden")) continue;
    const box = el.getBoundingClientRect();
    const part = visiblePart(el, box);
    if (empty(part)) continue;

    for (const { at } of cuts(box, el.parentElement))
      report(el, `cut by ${selectorOf(at)}, which does not scroll that way`);
    for (const at of ancestors(el)) {
      const style = css(at);
      const inner = clientBox(at);
      for (const bar of scrollBars(at, style, inner)) {
        const over = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > TOLERANCE;
        const down = (a, b) => Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > TOLERANCE;
        if (over(part, bar) && down(part, bar)) report(el, `under the ${bar.axis} scroll bar of ${selectorOf(at)}`);
      }
    }

    if (css(el).pointerEvents === "none") continue;
    const inset = (size) => Math.min(4, size / 4);
    const dx = inset(part.right - part.left);
    const dy = inset(part.bottom - part.top);
    const points = [
      [(part.left + part.right) / 2, (part.top + part.bottom) / 2],
      [part.left + dx, part.top + dy],
      [part.right - dx, part.top + dy],
      [part.left + dx, part.bottom - dy],
      [part.right - dx, part.bottom - dy],
    ];
    const covers = new Set();
    for (const [x, y] of points) {
      const hit = document.elementFromPoint(x, y);
      if (!hit || hit === el || el.contains(hit)) continue;
      // An element around the control answers only where the control paints
      // nothing (beyond its rounded corners), so it does not cover it.
      if (hit.contains(el)) continue;
      const label = hit.closest("label");
      if (label && (label.control === el || label.contains(el))) continue;
      covers.add(hit);
    }
    for (const hit of covers) report(el, `covered by ${describe(hit)}`);
  }

  if (strict) {
    // Controls the window cuts off, with nothing to scroll them into view.
    for (const el of scope.querySelectorAll(CONTROL)) {
      if (!shown(el) || el.closest(".vq-visually-hidden")) continue;
      const box = el.getBoundingClientRect();
      const outX = box.left < -TOLERANCE || box.right > window.innerWidth + TOLERANCE;
      const outY = box.top < -TOLERANCE || box.bottom > window.innerHeight + TOLERANCE;
      if (!outX && !outY) continue;
      const scroller = (axis) =>
        ancestors(el).some((at) => {
          const style = css(at);
          if (!scrolls(style, axis === "x" ? "overflowX" : "overflowY")) return false;
          const inner = clientBox(at);
          return axis === "x"
            ? inner.left >= -TOLERANCE && inner.right <= window.innerWidth + TOLERANCE
            : inner.top >= -TOLERANCE && inner.bottom <= window.innerHeight + TOLERANCE;
        });
      if ((outX && !scroller("x")) || (outY && !scroller("y"))) report(el, "partly outside the window");
    }
  }

  // Panels: the width they show against their minimum.
  for (const panel of scope.querySelectorAll("[data-frame-panel]")) {
    if (!shown(panel)) continue;
    const minimum = parseFloat(css(panel).minWidth);
    if (!(minimum > 0)) {
      report(panel, "a panel without a min-width");
      continue;
    }
    const part = visiblePart(panel);
    const width = Math.max(0, part.right - part.left);
    if (width < minimum - TOLERANCE) report(panel, `shows ${Math.round(width)} px of its minimum ${minimum} px`);
  }

  // Text: own text that a clipping box cuts without an ellipsis.
  const walker = document.createTreeWalker(scope, window.NodeFilter.SHOW_TEXT);
  const owners = new Set();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() && node.parentElement) owners.add(node.parentElement);
  }
  const blockOf = (el) => {
    let at = el;
    while (at.parentElement && css(at).display.startsWith("inline") && css(at).display !== "inline-block")
      at = at.parentElement;
    return at;
  };
  for (const el of owners) {
    if (!shown(el) || el.closest(".vq-visually-hidden, svg, option, script, style")) continue;
    const range = document.createRange();
    const rects = [];
    for (const child of el.childNodes) {
      if (child.nodeType !== window.Node.TEXT_NODE || !child.textContent.trim()) continue;
      range.selectNodeContents(child);
      rects.push(...range.getClientRects());
    }
    if (!rects.length) continue;
    const text = {
      left: Math.min(...rects.map((r) => r.left)),
      top: Math.min(...rects.map((r) => r.top)),
      right: Math.max(...rects.map((r) => r.right)),
      bottom: Math.max(...rects.map((r) => r.bottom)),
    };
    if (empty(visiblePart(el, text))) continue;
    const lineBox = blockOf(el);
    const cut = cuts(text, el).find(
      ({ at, style, x, y }) =>
        (x && !(at === lineBox && style.textOverflow === "ellipsis")) ||
        (y && (style.webkitLineClamp === "none" || style.webkitLineClamp === "")),
    );
    if (cut) report(el, `text cut by ${selectorOf(cut.at)} without an ellipsis`);
    if (strict) {
      const ratio = contrastOf(el);
      if (ratio !== null && ratio.value < ratio.needed)
        report(el, `text contrast ${ratio.value.toFixed(2)}:1, below ${ratio.needed}:1`);
    }
  }
  return faults;

  /** The text's contrast with the colours behind it, or null where a picture lies behind it or it is disabled. */
  function contrastOf(el) {
    if (el.closest(":disabled, [aria-disabled=true], [inert]")) return null;
    const rgba = (text) => {
      const m = text.match(/rgba?\(([^)]+)\)/);
      if (!m) return null;
      const [r, g, b, a = 1] = m[1]
        .split(/[ ,/]+/)
        .filter(Boolean)
        .map(Number);
      return [r, g, b, a];
    };
    const over = (top, under) => {
      const a = top[3];
      return [0, 1, 2].map((i) => top[i] * a + under[i] * (1 - a)).concat(1);
    };
    const style = css(el);
    const layers = [];
    let opacity = 1;
    for (let at = el; at; at = at.parentElement) {
      const s = css(at);
      opacity *= Number(s.opacity);
      if (s.backgroundImage !== "none" || ["IMG", "CANVAS", "VIDEO"].includes(at.tagName)) return null;
      const bg = rgba(s.backgroundColor);
      if (bg && bg[3] > 0) layers.push(bg);
      if (bg && bg[3] >= 1) break;
    }
    let ground = [255, 255, 255, 1];
    for (const layer of layers.reverse()) ground = over(layer, ground);
    const ink = rgba(style.color);
    if (!ink) return null;
    const fg = over([ink[0], ink[1], ink[2], ink[3] * opacity], ground);
    const lum = ([r, g, b]) =>
      [r, g, b]
        .map((v) => v / 255)
        .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
        .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
    const [hi, lo] = [lum(fg), lum(ground)].sort((a, b) => b - a);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    return { value: (hi + 0.05) / (lo + 0.05), needed: large ? 3 : 4.5 };
  }
}
