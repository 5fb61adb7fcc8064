/** Named one-shot timers: starting a name again replaces its timer. */
export class NamedTimers {
  private readonly handles = new Map<string, ReturnType<typeof setTimeout>>();

  restart(name: string, run: () => void, ms: number): void {
    this.clear(name);
    this.handles.set(
      name,
      setTimeout(() => {
        this.handles.delete(name);
        run();
      }, ms),
    );
  }

  clear(name: string): void {
    const handle = this.handles.get(name);
    if (handle !== undefined) clearTimeout(handle);
    this.handles.delete(name);
  }

  clearAll(): void {
    for (const name of [...this.handles.keys()]) this.clear(name);
  }
}
