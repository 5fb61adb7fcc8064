// What the fuzzer drives: one file reader, in this thread or a native program.
export interface Reader {
  readonly name: string;
  /** Valid inputs the mutations start from. */
  seeds(): Uint8Array[] | Promise<Uint8Array[]>;
  /** Reads one input; resolves when read, throws the reader's refusal or a crash. */
  read(bytes: Uint8Array): unknown;
  isRefusal(error: unknown): boolean;
  /** The most memory the reader has held, where it runs outside this thread. */
  peakBytes?(): number;
}
