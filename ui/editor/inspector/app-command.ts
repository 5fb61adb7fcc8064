// Commands the application registers beside the editor's own (export,
// measuring a swatch, other sizes, the instruction and progress panels):
// the inspector offers them only where the registry knows them.
import type { CommandRegistry } from "../../shell/commands";

export interface AppCommand {
  readonly id: string;
  readonly enabled: boolean;
  readonly reasonKey: string | null;
  run(): void;
}

/** The first of `ids` the registry knows, with whether it can run now; null when it knows none. */
export function appCommand(registry: CommandRegistry | undefined, ...ids: readonly string[]): AppCommand | null {
  for (const id of ids) {
    const definition = registry?.get(id);
    if (!definition || !registry) continue;
    const enabled = definition.isEnabled?.() ?? true;
    return {
      id,
      enabled,
      reasonKey: enabled ? null : (definition.disabledReasonKey?.() ?? null),
      run: () => void registry.execute(id),
    };
  }
  return null;
}
