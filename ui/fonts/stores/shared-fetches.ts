/**
 * Fetches shared by key: a running or finished fetch for the same key is
 * reused, a failed one is forgotten, and at most `limit` keys are held, the
 * oldest dropped first.
 */
export class SharedFetches<T> {
  private readonly held = new Map<string, Promise<T>>();

  constructor(private readonly limit: number) {}

  get(key: string, fetch: () => Promise<T>): Promise<T> {
    const known = this.held.get(key);
    if (known) return known;
    const fetching = fetch();
    this.held.set(key, fetching);
    if (this.held.size > this.limit) this.held.delete(this.held.keys().next().value as string);
    fetching.catch(() => {
      if (this.held.get(key) === fetching) this.held.delete(key);
    });
    return fetching;
  }

  forget(key: string): void {
    this.held.delete(key);
  }
}
