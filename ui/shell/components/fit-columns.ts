import { useEffect, type RefObject } from "react";

/** A child as column fitting measures it; the first child's margin counts as 0. */
export interface FitChild {
  readonly height: number;
  readonly marginTop: number;
}

/** How many columns of the given height the children need, packed in order. */
export function packColumns(children: readonly FitChild[], available: number): number {
  let columns = 0;
  let height = 0;
  for (const child of children) {
    if (columns > 0 && height + child.marginTop + child.height <= available + 0.5) {
      height += child.marginTop + child.height;
    } else {
      columns += 1;
      height = child.height;
    }
  }
  return columns;
}

/** Indices of the children that begin a column at the smallest column height that fits `columns`. */
export function columnStarts(children: readonly FitChild[], columns: number): number[] {
  if (columns < 2 || children.length < 2) return [];
  let low = Math.max(...children.map((c) => c.height));
  let high = children.reduce((sum, c) => sum + c.height + c.marginTop, 0);
  for (let i = 0; i < 40 && high - low > 0.25; i++) {
    const mid = (low + high) / 2;
    if (packColumns(children, mid) <= columns) high = mid;
    else low = mid;
  }
  const starts: number[] = [];
  let height = 0;
  children.forEach((child, i) => {
    if (i > 0 && height + child.marginTop + child.height <= high + 0.5) {
      height += child.marginTop + child.height;
    } else {
      if (i > 0) starts.push(i);
      height = child.height;
    }
  });
  return starts;
}

const overflows = (el: HTMLElement) => el.scrollHeight - el.clientHeight > 1 || el.scrollWidth - el.clientWidth > 1;
const overflowsSideways = (el: HTMLElement) => el.scrollWidth - el.clientWidth > 1;

function measuredChildren(el: HTMLElement): HTMLElement[] {
  const out: HTMLElement[] = [];
  for (const child of el.children as Iterable<HTMLElement>) {
    const style = getComputedStyle(child);
    if (style.display === "contents") out.push(...measuredChildren(child));
    else if (style.display !== "none" && !child.hidden && style.position !== "absolute" && style.position !== "fixed")
      out.push(child);
  }
  return out;
}

function signature(el: HTMLElement, max: number): string {
  const gp = el.parentElement?.parentElement;
  const sizes = measuredChildren(el).map((c) => `${c.offsetWidth}x${c.offsetHeight}`);
  return [
    el.clientWidth,
    el.clientHeight,
    el.scrollWidth,
    el.scrollHeight,
    gp?.clientWidth,
    gp?.clientHeight,
    max,
    ...sizes,
  ].join(",");
}

const supportsColumnStarts = () =>
  typeof CSS !== "undefined" && CSS.supports?.("-webkit-touch-callout", "none") === true;

/** One fitting pass over the element; see `useFitColumns`. */
export function fitColumns(el: HTMLElement, maxColumns: number, maxTightness = 0): void {
  const max = Math.max(1, Math.floor(maxColumns));
  const style = getComputedStyle(el);
  const saved = { overflowY: el.style.overflowY, overflowX: el.style.overflowX };
  const setColumns = (n: number) => {
    el.dataset.cols = String(n);
    el.style.setProperty("--fit-cols", String(n));
  };
  const setTight = (level: number) => (level > 0 ? (el.dataset.tight = String(level)) : delete el.dataset.tight);
  try {
    if (style.overflowY === "auto" && style.scrollbarGutter !== "stable") el.style.overflowY = "scroll";
    if (style.overflowX === "auto" || style.overflowX === "scroll") el.style.overflowX = "hidden";
    setTight(0);
    setColumns(1);
    const nodes = measuredChildren(el);
    const children = nodes.map((node, i) => ({
      height: node.getBoundingClientRect().height,
      marginTop: i === 0 ? 0 : parseFloat(getComputedStyle(node).marginTop) || 0,
    }));
    const available = el.clientHeight - (parseFloat(style.paddingTop) || 0) - (parseFloat(style.paddingBottom) || 0);
    let columns = Math.min(packColumns(children, available), max);
    setColumns(Math.max(1, columns));
    while (columns < max && overflows(el)) setColumns(++columns);
    if (columns === max && max > 1) {
      for (let level = 1; level <= maxTightness && overflowsSideways(el); level++) setTight(level);
    }
    const starts = new Set(supportsColumnStarts() ? columnStarts(children, columns) : []);
    nodes.forEach((node, i) =>
      starts.has(i) ? node.setAttribute("data-col-start", "") : node.removeAttribute("data-col-start"),
    );
  } finally {
    el.style.overflowY = saved.overflowY;
    el.style.overflowX = saved.overflowX;
  }
}

/**
 * Keeps an element's column count (`data-cols`, `--fit-cols`) and tightness
 * (`data-tight`) fitted to its height: at once, then at most once per frame
 * when it, its children, its grandparent or the window change size, or its
 * content changes. A pass is skipped when nothing measured changed.
 */
export function useFitColumns(element: RefObject<HTMLElement | null>, maxColumns: number, maxTightness = 0): void {
  useEffect(() => {
    const el = element.current;
    if (!el) return;
    let frame = 0;
    let last = "";
    const run = () => {
      frame = 0;
      if (el.clientHeight === 0) return;
      if (signature(el, maxColumns) === last) return;
      fitColumns(el, maxColumns, maxTightness);
      last = signature(el, maxColumns);
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(run);
    };
    run();
    const sizes = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(schedule);
    const watchSizes = () => {
      sizes?.disconnect();
      for (const target of [el, el.parentElement?.parentElement, ...el.children]) if (target) sizes?.observe(target);
    };
    watchSizes();
    const content = new MutationObserver(() => {
      watchSizes();
      schedule();
    });
    content.observe(el, { childList: true, subtree: true, characterData: true });
    window.addEventListener("resize", schedule);
    return () => {
      if (frame) cancelAnimationFrame(frame);
      sizes?.disconnect();
      content.disconnect();
      window.removeEventListener("resize", schedule);
    };
  }, [element, maxColumns, maxTightness]);
}
