// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createTranslator } from "../text";
import { OverlayPortal } from "../components/OverlayPortal";
import { BetaBadge } from "../components/Spinner";
import { DialogFrame } from "./DialogFrame";
import { LiveRegion } from "./LiveRegion";
import { OverlayLayer, OverlayProvider } from "./OverlayLayer";
import { OverlayStore } from "./store";
import { OVERLAY_TEXT_EN } from "./text.en";
import { ToastHost } from "./ToastHost";
import { createTooltipController, TOOLTIP_WATCH_MS, tooltipPlacement, type TooltipClock } from "./tooltip";

const t = createTranslator(OVERLAY_TEXT_EN);

describe("ToastHost", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const shown = () => screen.queryByRole("status")?.querySelector(".vq-toast__message")?.textContent ?? null;

  it("shows the oldest toast first and the next when it goes", () => {
    const store = new OverlayStore();
    render(<ToastHost store={store} t={t} />);
    act(() => [1, 2, 3, 4, 5, 6].forEach((n) => store.showToast({ message: `toast ${n}` })));
    expect(shown()).toBe("toast 3");
    act(() => void vi.advanceTimersByTime(5000));
    expect(shown()).toBe("toast 4");
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(shown()).toBe("toast 5");
  });

  it("keeps a toast with an action 8 seconds, paused while hovered and restarted in full after", () => {
    const store = new OverlayStore();
    const run = vi.fn();
    render(<ToastHost store={store} t={t} />);
    act(() => void store.showToast({ message: "Advanced mode is on.", action: { label: "Switch back", run } }));
    act(() => void vi.advanceTimersByTime(7999));
    expect(shown()).toBe("Advanced mode is on.");
    const toast = document.querySelector(".vq-toast")!;
    fireEvent.pointerEnter(toast);
    act(() => void vi.advanceTimersByTime(20000));
    expect(shown()).toBe("Advanced mode is on.");
    fireEvent.pointerLeave(toast);
    act(() => void vi.advanceTimersByTime(7999));
    expect(shown()).toBe("Advanced mode is on.");
    act(() => void vi.advanceTimersByTime(1));
    expect(shown()).toBeNull();
  });

  it("runs the action, then removes the toast", () => {
    const store = new OverlayStore();
    const run = vi.fn();
    render(<ToastHost store={store} t={t} />);
    act(
      () =>
        void store.showToast({ message: "Saved", kind: "success", durationMs: 1000, action: { label: "Undo", run } }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(run).toHaveBeenCalledTimes(1);
    expect(store.getSnapshot().toasts).toEqual([]);
  });

  it("sits in the open dialog's dock, inside its Tab order, and goes back to the window's bottom when it closes", async () => {
    const store = new OverlayStore();
    const dialog = (dock: boolean) => (
      <DialogFrame title="Video" onClose={() => undefined} closeLabel="Close dialog" toastDock={dock} />
    );
    const { container, rerender } = render(
      <>
        <ToastHost store={store} t={t} />
        {dialog(true)}
      </>,
    );
    act(
      () =>
        void store.showToast({ message: "Video saved (2.0 MB).", action: { label: "Show in folder", run: vi.fn() } }),
    );
    const inDock = () => document.querySelector(".vq-toast")?.closest(".vq-toast-dock") ?? null;
    expect(inDock()?.closest("[role='dialog'] footer")).not.toBeNull();
    expect(container.querySelector(".vq-toast")).toBeNull();

    rerender(
      <>
        <ToastHost store={store} t={t} />
        {dialog(false)}
      </>,
    );
    // The dock's going is seen (a microtask), then measured on the next display refresh.
    await act(async () => undefined);
    act(() => void vi.advanceTimersByTime(20));
    expect(inDock()).toBeNull();
    expect(container.querySelector(".vq-toast")?.textContent).toContain("Video saved (2.0 MB).");
  });

  /** The window's low elements, each placed by its `data-top` (jsdom lays nothing out; its window is 768 px high). */
  function placeLowElements(html: string) {
    document.body.insertAdjacentHTML("beforeend", html);
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
      const top = this.getAttribute("data-top");
      return top === null ? new DOMRect(0, 0, 0, 0) : new DOMRect(0, Number(top), 800, 30);
    });
  }
  const STATUS = `<footer class="vq-status" data-top="740"></footer>`;
  const STRIP = `<section class="vqe-strip" data-top="700">`;

  it.each([
    ["the status bar", STATUS, 28],
    ["the colour strip over the status bar", `${STATUS}${STRIP}</section>`, 68],
    ["the strip's open popover", `${STATUS}${STRIP}<div role="dialog" data-top="560"></div></section>`, 208],
    [
      "the chart's zoom bar above the strip",
      `${STATUS}${STRIP}</section><div class="vqe-zoom-bar" data-top="660"></div>`,
      108,
    ],
    [
      "the strip, not a dialog elsewhere",
      `${STATUS}${STRIP}</section><aside><div role="dialog" data-top="200"></div></aside>`,
      68,
    ],
  ])("stands above %s", (_, html, offset) => {
    placeLowElements(html);
    const store = new OverlayStore();
    const { container } = render(<ToastHost store={store} t={t} />);
    act(() => void store.showToast({ message: "Merged" }));
    expect((container.firstElementChild as HTMLElement).style.insetBlockEnd).toBe(
      `calc(${offset}px + var(--space-4, 1rem))`,
    );
    vi.restoreAllMocks();
    document.body.replaceChildren();
  });
});

describe("LiveRegion", () => {
  afterEach(cleanup);

  it("puts the same announcement in a fresh element, so it is read twice", () => {
    const store = new OverlayStore();
    render(<LiveRegion store={store} />);
    act(() => store.announce("Saved"));
    const first = screen.getByRole("status").firstElementChild;
    act(() => store.announce("Saved"));
    const second = screen.getByRole("status").firstElementChild;
    expect(second?.textContent).toBe("Saved");
    expect(second).not.toBe(first);
  });
});

describe("tooltip", () => {
  function fakeClock() {
    let now = 1000;
    const timers = new Map<number, { at: number; run: () => void }>();
    let next = 0;
    const clock: TooltipClock = {
      now: () => now,
      setTimeout: (run, ms) => (timers.set(++next, { at: now + ms, run }), next),
      clearTimeout: (h) => void timers.delete(h as number),
    };
    const advance = (ms: number) => {
      now += ms;
      for (const [id, timer] of [...timers]) {
        if (timer.at > now) continue;
        timers.delete(id);
        timer.run();
      }
    };
    return { clock, advance };
  }
  const a = document.createElement("button");
  const b = document.createElement("button");
  const content = { label: "Zoom in", shortcut: "Ctrl+=" };

  it("appears after 500 ms of hover, at once within 300 ms of the last one, and at once on keyboard focus", () => {
    const { clock, advance } = fakeClock();
    const { api, store } = createTooltipController(clock);
    api.pointerEnter(a, content, "mouse");
    advance(499);
    expect(store.getSnapshot()).toBeNull();
    advance(1);
    expect(store.getSnapshot()?.anchor).toBe(a);
    api.pointerLeave(a);
    advance(299);
    api.pointerEnter(b, content, "mouse");
    expect(store.getSnapshot()?.anchor).toBe(b);
    api.hide(b);
    advance(301);
    api.pointerEnter(a, content, "mouse");
    expect(store.getSnapshot()).toBeNull();
    api.focus(a, content);
    expect(store.getSnapshot()?.anchor).toBe(a);
  });

  it("a still touch press of 500 ms shows it and swallows the click; a moving one does not", () => {
    const { clock, advance } = fakeClock();
    const { api, store } = createTooltipController(clock);
    api.touchStart(a, content, 10, 10);
    api.touchMove(15, 15);
    advance(500);
    expect(store.getSnapshot()?.anchor).toBe(a);
    expect(api.touchEnd()).toBe(true);
    api.hide(a);
    api.touchStart(a, content, 10, 10);
    api.touchMove(10, 21);
    advance(500);
    expect(store.getSnapshot()).toBeNull();
    expect(api.touchEnd()).toBe(false);
  });

  const changes: readonly (readonly [string, (anchor: HTMLElement) => void, boolean])[] = [
    ["leaves the page", (anchor) => anchor.remove(), false],
    ["moves away", (anchor) => void (anchor.style.marginTop = "40px"), false],
    ["is hidden with its tab", (anchor) => void (anchor.style.display = "none"), false],
    ["stays where it was", () => undefined, true],
  ];
  it.each(changes)(
    "a tooltip whose control %s with no leave or blur is dismissed unless the control stays put",
    (_name, change, stays) => {
      const { clock, advance } = fakeClock();
      const { api, store } = createTooltipController(clock);
      const anchor = document.createElement("button");
      document.body.append(anchor);
      // jsdom lays nothing out: the box follows the style changes above.
      anchor.getBoundingClientRect = () => {
        const gone = anchor.style.display === "none";
        const top = Number.parseInt(anchor.style.marginTop || "0", 10);
        return new DOMRect(gone ? 0 : 10, gone ? 0 : top + 700, gone ? 0 : 30, gone ? 0 : 30);
      };
      api.focus(anchor, content);
      advance(1000);
      expect(store.getSnapshot()?.anchor).toBe(anchor);
      change(anchor);
      advance(TOOLTIP_WATCH_MS);
      expect(store.getSnapshot()?.anchor ?? null).toBe(stays ? anchor : null);
      anchor.remove();
    },
  );

  it.each([
    ["below when there is room", { top: 100, bottom: 130, left: 50 }, { below: true, top: 136, left: 50 }],
    ["above near the bottom", { top: 740, bottom: 770, left: 50 }, { below: false, top: 734, left: 50 }],
    ["kept off the left edge", { top: 100, bottom: 130, left: -20 }, { below: true, top: 136, left: 4 }],
    ["kept off the right edge", { top: 100, bottom: 130, left: 1000 }, { below: true, top: 136, left: 780 }],
  ])("is placed %s", (_name, box, expected) => {
    expect(tooltipPlacement(box, { width: 1024, height: 800 })).toEqual(expected);
  });
});

describe("OverlayLayer", () => {
  afterEach(cleanup);

  it("draws portalled content inside the layer and takes texts from the provider", () => {
    const store = new OverlayStore();
    render(
      <OverlayProvider t={createTranslator({ "common.betaTag": "Test" })}>
        <main>
          <OverlayPortal>
            <p>Popover</p>
          </OverlayPortal>
          <BetaBadge />
        </main>
        <OverlayLayer store={store} t={t} dialogs={{}} />
      </OverlayProvider>,
    );
    expect(screen.getByText("Popover").closest(".vq-overlay-root")).not.toBeNull();
    expect(screen.getByText("Test").closest("main")).not.toBeNull();
  });
});
