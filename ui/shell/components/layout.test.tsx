// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { columnStarts, packColumns, type FitChild } from "./fit-columns";
import { ScrollRegion } from "./ScrollRegion";

describe("column packing", () => {
  const rows = (n: number, height = 20, marginTop = 4): FitChild[] =>
    Array.from({ length: n }, (_, i) => ({ height, marginTop: i === 0 ? 0 : marginTop }));

  it.each([
    ["content that fits stays in one column", rows(4), 100, 1],
    ["twice the height asks for two columns", rows(8), 92, 2],
    ["a margin that tips a child over starts a column", rows(2, 50, 1), 100, 2],
    ["half a pixel of slack still fits", rows(2, 50, 0.5), 100, 1],
    ["a child taller than the column still takes one", [{ height: 300, marginTop: 0 }], 100, 1],
  ])("%s", (_name, children, available, expected) => {
    expect(packColumns(children, available)).toBe(expected);
  });

  it("breaks columns where the smallest fitting height puts them", () => {
    expect(columnStarts(rows(6, 20, 0), 2)).toEqual([3]);
    expect(columnStarts(rows(6, 20, 0), 3)).toEqual([2, 4]);
    expect(columnStarts(rows(6), 1)).toEqual([]);
    expect(columnStarts(rows(1), 3)).toEqual([]);
  });
});

/** An intersection observer driven by the test: `report` hands it the boxes of the watched children. */
class FakeObserver {
  static last: FakeObserver | null = null;
  readonly targets: Element[] = [];
  constructor(
    readonly callback: IntersectionObserverCallback,
    readonly options: IntersectionObserverInit,
  ) {
    FakeObserver.last = this;
  }
  observe(target: Element) {
    this.targets.push(target);
  }
  disconnect() {
    this.targets.length = 0;
  }
  report(boxes: Map<Element, { top: number; bottom: number }>) {
    const rootBounds = { top: 0, bottom: 100 } as DOMRectReadOnly;
    const entries = this.targets.map((target) => ({
      target,
      rootBounds,
      boundingClientRect: boxes.get(target) as DOMRectReadOnly,
      intersectionRatio: 1,
    }));
    this.callback(entries as unknown as IntersectionObserverEntry[], this as unknown as IntersectionObserver);
  }
}

describe("scroll fade", () => {
  beforeEach(() => vi.stubGlobal("IntersectionObserver", FakeObserver));
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });

  const mount = () => {
    const { container, unmount } = render(
      <ScrollRegion label="Colours">
        <p>first</p>
        <p>middle</p>
        <p>last</p>
      </ScrollRegion>,
    );
    const region = container.firstElementChild as HTMLElement;
    const [first, , last] = [...region.children];
    return {
      region,
      unmount,
      at: (top: number, bottom: number) =>
        FakeObserver.last!.report(
          new Map([
            [first, { top, bottom: top + 10 }],
            [last, { top: bottom - 10, bottom }],
          ]),
        ),
    };
  };

  it.each([
    ["content that fits", 0, 60, false, false],
    ["the middle of a long list", -40, 180, true, true],
    ["the end of the list", -120, 100, true, false],
    ["one pixel of slack", -1, 101, false, false],
  ])("%s: more above %s, more below %s", (_name, top, bottom, above, below) => {
    const { region, at } = mount();
    at(top, bottom);
    expect([region.hasAttribute("data-more-above"), region.hasAttribute("data-more-below")]).toEqual([above, below]);
    expect(region.getAttribute("role")).toBe("region");
  });

  it("clears the marks when the region goes away or loses its children", () => {
    const { region, at, unmount } = mount();
    at(-40, 180);
    region.replaceChildren();
    return new Promise<void>((done) =>
      setTimeout(() => {
        expect(region.hasAttribute("data-more-above")).toBe(false);
        at(0, 0);
        unmount();
        expect(region.hasAttribute("data-more-below")).toBe(false);
        done();
      }),
    );
  });
});
