// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createTranslator } from "../text";
import { CrashBoundary, CRASH_TEXT_EN, type CrashReportProps } from ".";

const t = createTranslator(CRASH_TEXT_EN);

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function setup(
  options: { thrown?: unknown; lastRecoveryAt?: number | null; report?: (p: CrashReportProps) => JSX.Element } = {},
) {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  let failing = true;
  const logged: unknown[] = [];
  function Content() {
    if (failing) throw options.thrown ?? new TypeError("cells is undefined");
    return <p>the chart</p>;
  }
  const view = render(
    <CrashBoundary
      t={t}
      log={{ error: (event, fields) => void logged.push({ event, fields }) }}
      lastRecoveryAt={() => options.lastRecoveryAt ?? null}
      appVersion={async () => "1.0.2"}
      scrub={{ homeDir: "/home/u" }}
      report={options.report}
    >
      <Content />
    </CrashBoundary>,
  );
  return { view, logged, recover: () => (failing = false) };
}

describe("the crash boundary", () => {
  it("shows the card instead of content that failed, logs it, and goes back to the content", () => {
    const { logged, recover } = setup();
    expect(screen.getByRole("alert")).toHaveProperty("textContent", expect.stringContaining("Something went wrong."));
    expect(screen.getByText("A recovery copy may not include your latest changes.")).toBeTruthy();
    expect(screen.getByText("Nothing has been sent to us.")).toBeTruthy();
    expect(logged).toEqual([{ event: "ui.crashed", fields: { name: "TypeError" } }]);
    recover();
    fireEvent.click(screen.getByRole("button", { name: "Back to Marrowlace" }));
    expect(screen.getByText("the chart")).toBeTruthy();
  });

  it("names the time of the last recovery copy, and calls a thrown non-error unknown", () => {
    const at = new Date(2026, 11, 14, 14, 5).getTime();
    const { logged } = setup({ thrown: "a bare text", lastRecoveryAt: at });
    expect(screen.getByText(/^Your last recovery copy was made at (14:05|2:05\sPM)\./)).toBeTruthy();
    expect(logged).toEqual([{ event: "ui.crashed", fields: { name: "unknown" } }]);
  });

  it("offers no report while there is none to show", () => {
    setup();
    expect(screen.queryByRole("button", { name: "Look over a crash report" })).toBeNull();
  });

  it("shows the report with what failed", () => {
    const seen: CrashReportProps[] = [];
    setup({ report: (props) => (seen.push(props), (<div role="dialog">report</div>)) });
    fireEvent.click(screen.getByRole("button", { name: "Look over a crash report" }));
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(seen[0]).toMatchObject({ error: new TypeError("cells is undefined"), scrub: { homeDir: "/home/u" } });
    expect(seen[0].componentStack).toContain("Content");
  });

  it("drops a report that fails while drawing and keeps the card", () => {
    setup({
      report: () => {
        throw new Error("summary failed");
      },
    });
    fireEvent.click(screen.getByRole("button", { name: "Look over a crash report" }));
    expect(screen.getByRole("alert")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Look over a crash report" })).toBeTruthy();
  });
});
