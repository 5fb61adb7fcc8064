import { describe, expect, it } from "vitest";
import { AppLog } from "../log";
import { OverlayStore } from "../overlays/store";
import { createTranslator } from "../text";
import { commandFailureHandler } from "./failure";
import { createCommandRegistry } from "./registry";
import { COMMAND_TEXT_EN } from "./text.en";

describe("the application's command failure handler", () => {
  it("logs a throwing command and a throwing listener as command.failed and reassures with a toast", async () => {
    const log = new AppLog({ now: () => Date.UTC(2024, 4, 1, 9, 30) });
    const overlays = new OverlayStore();
    const registry = createCommandRegistry({
      onError: commandFailureHandler({ log, overlays, t: createTranslator(COMMAND_TEXT_EN) }),
    });
    registry.register([
      {
        id: "chart.flip",
        labelKey: "cmd.flip",
        run: () => {
          throw new Error("no chart");
        },
      },
    ]);
    expect(await registry.execute("chart.flip")).toBe(false);
    registry.subscribe(() => {
      throw new Error("listener");
    });
    registry.register([{ id: "x", labelKey: "cmd.x", run: () => {} }]);
    expect(log.recent()).toEqual([
      '2024-05-01T09:30:00.000Z ERROR command.failed id="chart.flip"',
      '2024-05-01T09:30:00.000Z ERROR command.failed id="registry.listener"',
    ]);
    expect(overlays.getSnapshot().toasts.map((t) => t.message)).toEqual([
      "Something went wrong on our side. Your chart is safe.",
      "Something went wrong on our side. Your chart is safe.",
    ]);
  });
});
