import type { CommandArgs, CommandDefinition, CommandRegistry, CommandRegistryOptions } from "./types";

interface Registration {
  readonly definition: CommandDefinition;
  readonly serial: number;
}

/** The listener id under which a throwing listener is reported. */
export const LISTENER_ERROR_ID = "registry.listener";

/**
 * The one app-wide command table. Equal ids stack: the last registration
 * wins and unregistering it uncovers the one below. Readers re-read only when
 * `version` changes; state notifications are coalesced into one microtask.
 */
export function createCommandRegistry(options: CommandRegistryOptions = {}): CommandRegistry {
  const stacks = new Map<string, Registration[]>();
  const listeners = new Set<() => void>();
  const hooks = new Set<() => void | boolean>();
  let serial = 0;
  let version = 0;
  let cached: readonly CommandDefinition[] | null = null;
  let queued = false;

  const report = (id: string, error: unknown) => options.onError?.(id, error);

  const notify = () => {
    version += 1;
    cached = null;
    for (const listener of [...listeners]) {
      try {
        listener();
      } catch (error) {
        report(LISTENER_ERROR_ID, error);
      }
    }
  };

  const top = (id: string): Registration | undefined => {
    const stack = stacks.get(id);
    return stack?.[stack.length - 1];
  };

  const notifyStateChanged = () => {
    if (queued) return;
    queued = true;
    queueMicrotask(() => {
      queued = false;
      notify();
    });
  };

  const register = (definitions: readonly CommandDefinition[]) => {
    const mine: Registration[] = [];
    for (const definition of definitions) {
      if (!definition?.id || !definition.labelKey) {
        throw new Error(`Command needs an id and a labelKey (got ${JSON.stringify(definition?.id)})`);
      }
      const registration = { definition, serial: ++serial };
      const stack = stacks.get(definition.id);
      if (stack) stack.push(registration);
      else stacks.set(definition.id, [registration]);
      mine.push(registration);
    }
    notify();
    let done = false;
    return () => {
      if (done) return;
      done = true;
      for (const registration of mine) {
        const id = registration.definition.id;
        const stack = stacks.get(id);
        if (!stack) continue;
        const at = stack.indexOf(registration);
        if (at >= 0) stack.splice(at, 1);
        if (stack.length === 0) stacks.delete(id);
      }
      notify();
    };
  };

  const execute = async (id: string, args?: CommandArgs): Promise<boolean> => {
    const registration = top(id);
    if (!registration) return false;
    const { definition } = registration;
    try {
      if (definition.isEnabled && !definition.isEnabled()) return false;
      // A hook may veto the run (the editor does while a gesture is under way).
      for (const hook of [...hooks]) if (hook() === false) return false;
      await definition.run(args);
      return true;
    } catch (error) {
      report(id, error);
      return false;
    } finally {
      notifyStateChanged();
    }
  };

  return {
    register,
    execute,
    beforeExecute(hook) {
      hooks.add(hook);
      return () => void hooks.delete(hook);
    },
    get: (id) => top(id)?.definition,
    serialOf: (id) => top(id)?.serial ?? 0,
    list() {
      if (!cached) cached = Object.freeze([...stacks.values()].map((stack) => stack[stack.length - 1].definition));
      return cached;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    notifyStateChanged,
    get version() {
      return version;
    },
  };
}
