export const SCROLL_FOOTER_CLASS = "vq-scrollfade__footer";
const THRESHOLDS = [0, 0.25, 0.5, 0.75, 0.99, 1];

/**
 * Keeps `data-more-above` and `data-more-below` on a scrolling region while
 * content lies beyond its top or bottom edge; the stylesheet fades those
 * edges. A trailing footer child is not scrolled content: its height goes to
 * `--scroll-fade-footer` and the child before it counts as the last. Answers
 * the function that stops watching and clears the marks. Without an
 * intersection observer nothing is watched.
 */
export function watchScrollFade(region: HTMLElement): () => void {
  if (typeof IntersectionObserver === "undefined") return () => {};
  let intersections: IntersectionObserver | null = null;
  let footerSize: ResizeObserver | null = null;

  const clear = () => {
    region.removeAttribute("data-more-above");
    region.removeAttribute("data-more-below");
  };
  const mark = (name: string, on: boolean) => (on ? region.setAttribute(name, "") : region.removeAttribute(name));

  const build = () => {
    intersections?.disconnect();
    footerSize?.disconnect();
    intersections = null;
    footerSize = null;
    const children = [...region.children] as HTMLElement[];
    let footer: HTMLElement | null = null;
    if (children.length > 0 && children[children.length - 1].classList.contains(SCROLL_FOOTER_CLASS))
      footer = children.pop()!;
    const footerHeight = footer ? footer.getBoundingClientRect().height : 0;
    if (footer) region.style.setProperty("--scroll-fade-footer", `${footerHeight}px`);
    else region.style.removeProperty("--scroll-fade-footer");
    if (children.length === 0) {
      clear();
      return;
    }
    const first = children[0];
    const last = children[children.length - 1];
    const watch = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const bounds = entry.rootBounds;
          const box = entry.boundingClientRect;
          if (entry.target === first)
            mark("data-more-above", bounds ? box.top < bounds.top - 1 : entry.intersectionRatio < 1);
          if (entry.target === last)
            mark("data-more-below", bounds ? box.bottom > bounds.bottom + 1 : entry.intersectionRatio < 1);
        }
      },
      { root: region, rootMargin: `0px 0px ${-footerHeight}px 0px`, threshold: THRESHOLDS },
    );
    watch.observe(first);
    if (last !== first) watch.observe(last);
    intersections = watch;
    if (footer && typeof ResizeObserver !== "undefined") {
      let seen = footerHeight;
      const size = new ResizeObserver(() => {
        const height = footer!.getBoundingClientRect().height;
        if (height !== seen) {
          seen = height;
          build();
        }
      });
      size.observe(footer);
      footerSize = size;
    }
  };

  const childWatch = typeof MutationObserver === "undefined" ? null : new MutationObserver(build);
  childWatch?.observe(region, { childList: true });
  build();
  return () => {
    childWatch?.disconnect();
    intersections?.disconnect();
    footerSize?.disconnect();
    clear();
    region.style.removeProperty("--scroll-fade-footer");
  };
}
