// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { stubSurfaces } from "../testing/surfaces";
import { dabsBetween, ProtectOverlay, protectTint } from "./ProtectOverlay";

beforeEach(() => stubSurfaces());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const MASK = { width: 200, height: 100, data: new Uint8Array(200 * 100) };

function overlay(painting = true) {
  const onPaint = vi.fn();
  const onStrokeEnd = vi.fn();
  render(
    <ProtectOverlay
      drawMask={MASK}
      version={0}
      faces={[]}
      painting={painting}
      mode="protect"
      brush={0.035}
      showTint
      showOutlines={false}
      onPaint={onPaint}
      onStrokeEnd={onStrokeEnd}
      label="Photo: paint over what to keep sharp"
    />,
  );
  return { onPaint, onStrokeEnd };
}

describe("the protect overlay", () => {
  it("paints a dab at the press and dabs along each move, then ends the stroke", () => {
    const { onPaint, onStrokeEnd } = overlay();
    const canvas = screen.getByRole("img", { name: "Photo: paint over what to keep sharp" });
    expect(canvas.classList.contains("vq-protect")).toBe(true);
    fireEvent.pointerDown(canvas, { clientX: 10, clientY: 10, button: 0, pointerId: 1, pointerType: "mouse" });
    fireEvent.pointerMove(canvas, { clientX: 20, clientY: 10, pointerId: 1, pointerType: "mouse" });
    fireEvent.pointerUp(canvas, { pointerId: 1, pointerType: "mouse" });
    // 200 × 100 mask pixels over a 100 px box: the radius is 7 pixels, so dabs at most 7 / 3 apart.
    const [first, second] = onPaint.mock.calls;
    expect(first).toEqual([[[20, 10]], expect.closeTo(7), "protect"]);
    expect(second[0]).toHaveLength(9);
    expect(second[0].at(-1)).toEqual([40, 10]);
    expect(onStrokeEnd).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["a mouse press with another button", true, 2],
    ["a press while not painting", false, 0],
  ])("paints nothing on %s", (_, painting, button) => {
    const { onPaint, onStrokeEnd } = overlay(painting);
    const canvas = document.querySelector("canvas.vq-protect")!;
    fireEvent.pointerDown(canvas, { clientX: 10, clientY: 10, button, pointerId: 1, pointerType: "mouse" });
    fireEvent.pointerMove(canvas, { clientX: 20, clientY: 10, pointerId: 1, pointerType: "mouse" });
    fireEvent.pointerUp(canvas, { pointerId: 1, pointerType: "mouse" });
    expect(onPaint).not.toHaveBeenCalled();
    expect(onStrokeEnd).not.toHaveBeenCalled();
  });
});

it("draws the protected area's edge solid and its inside see-through", () => {
  // A 3 × 3 block in a 5 × 5 mask: its centre is the only pixel with no clear neighbour.
  const data = new Uint8Array(25);
  for (const i of [6, 7, 8, 11, 12, 13, 16, 17, 18]) data[i] = 255;
  const words = new Uint32Array(25);
  protectTint({ width: 5, height: 5, data }, { r: 1, g: 2, b: 3 }, words);
  const tint = new Uint8Array(words.buffer);
  const alpha = Array.from({ length: 25 }, (_, i) => tint[i * 4 + 3]);
  expect(alpha).toEqual([0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 255, 97, 255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0]);
  expect(Array.from(tint.slice(48, 51))).toEqual([1, 2, 3]);
});

it("spaces the dabs along a move by a third of the radius, at least a pixel", () => {
  expect(dabsBetween([0, 0], [3, 0], 0.5)).toEqual([
    [1, 0],
    [2, 0],
    [3, 0],
  ]);
  expect(dabsBetween([0, 0], [0, 0], 9)).toEqual([[0, 0]]);
});
