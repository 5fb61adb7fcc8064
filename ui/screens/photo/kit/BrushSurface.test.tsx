// @vitest-environment jsdom
import { cleanup, createEvent, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { stubSurfaces } from "../testing/surfaces";
import { BrushSurface } from "./BrushSurface";

beforeEach(() => stubSurfaces());
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it("paints through the moves a busy page merged into one, so a zigzag keeps its corners", () => {
  const onPaint = vi.fn();
  render(
    <BrushSurface
      drawMask={null}
      size={{ width: 200, height: 100 }}
      version={0}
      painting
      filling={false}
      brush={0.01}
      onPaint={onPaint}
      onStrokeEnd={() => {}}
      label="Picture to paint over"
    />,
  );
  const surface = screen.getByRole("application", { name: "Picture to paint over" });
  fireEvent.pointerDown(surface, { clientX: 10, clientY: 10, button: 0, pointerId: 1 });
  const move = createEvent.pointerMove(surface, { clientX: 10, clientY: 50, pointerId: 1 });
  const merged = [
    { clientX: 90, clientY: 10 },
    { clientX: 90, clientY: 30 },
    { clientX: 10, clientY: 50 },
  ];
  Object.assign(move, { getCoalescedEvents: () => merged });
  fireEvent(surface, move);
  // a move without merged ones paints straight to where it is
  fireEvent.pointerMove(surface, { clientX: 50, clientY: 50, pointerId: 1 });

  expect(onPaint.mock.calls.map(([points]) => points)).toEqual([
    [[20, 10]],
    [
      [20, 10],
      [180, 10],
      [180, 30],
      [20, 50],
    ],
    [
      [20, 50],
      [100, 50],
    ],
  ]);
});
