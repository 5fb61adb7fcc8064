// Fitting a panel to its height: the most compact layout level at which its
// content shows without scrolling. Style sheets read `data-fit` (absent at
// level 0) and make rows, buttons and fields shorter at each level.

export type FitMode = "reserve" | "avoid";

function fits(el: HTMLElement): boolean {
  return el.scrollHeight <= el.clientHeight + 1;
}

function setLevel(el: HTMLElement, level: number): void {
  if (level > 0) el.setAttribute("data-fit", String(level));
  else el.removeAttribute("data-fit");
}

/** Measures once: the first level from 0 up that fits, else the highest; elastic children get the room left. */
export function measureFit(el: HTMLElement, levels: number, mode: FitMode): number {
  if (el.clientHeight === 0) return Number(el.getAttribute("data-fit") ?? 0);
  const win = el.ownerDocument.defaultView!;
  const style = win.getComputedStyle(el);
  const forceBar = mode === "reserve" && style.overflowY === "auto" && style.scrollbarGutter !== "stable";
  el.setAttribute("data-fit-measure", "");
  if (forceBar) el.style.overflowY = "scroll";
  const elastic = [...el.querySelectorAll<HTMLElement>("[data-fit-elastic]")];
  for (const child of elastic) child.style.removeProperty("--fit-elastic-max");
  let level = 0;
  for (; level <= levels; level++) {
    setLevel(el, level);
    if (fits(el)) break;
  }
  level = Math.min(level, levels);
  setLevel(el, level);
  if (elastic.length > 0) {
    const top = el.getBoundingClientRect().top;
    let bottom = 0;
    for (const child of el.children) {
      const box = child.getBoundingClientRect();
      bottom = Math.max(
        bottom,
        box.bottom - top + el.scrollTop + parseFloat(win.getComputedStyle(child).marginBottom || "0"),
      );
    }
    bottom += parseFloat(style.paddingBottom || "0");
    const spare = el.clientHeight - bottom;
    for (const child of elastic)
      child.style.setProperty("--fit-elastic-max", `${Math.max(child.offsetHeight, child.offsetHeight + spare)}px`);
  }
  if (forceBar) el.style.removeProperty("overflow-y");
  el.removeAttribute("data-fit-measure");
  return level;
}

/**
 * Keeps `el` fitted: measures now, and again at most once per frame after
 * the element or a child changes size (children are observed again when the
 * list of children changes). The returned function stops and clears.
 */
export function fitPanelLevels(el: HTMLElement, levels: number, mode: FitMode): () => void {
  const win = el.ownerDocument.defaultView!;
  let frame = 0;
  const schedule = () => {
    if (frame !== 0) return;
    frame = win.requestAnimationFrame(() => {
      frame = 0;
      measureFit(el, levels, mode);
    });
  };
  const sizes = new win.ResizeObserver(schedule);
  const observeAll = () => {
    sizes.disconnect();
    sizes.observe(el);
    for (const child of el.children) sizes.observe(child);
  };
  const children = new win.MutationObserver(() => {
    observeAll();
    schedule();
  });
  children.observe(el, { childList: true });
  observeAll();
  measureFit(el, levels, mode);
  return () => {
    if (frame !== 0) win.cancelAnimationFrame(frame);
    sizes.disconnect();
    children.disconnect();
    el.removeAttribute("data-fit");
    el.removeAttribute("data-fit-measure");
  };
}
