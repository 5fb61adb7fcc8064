// Draws shop pictures in their own worker, kept for the dialog's life: the
// listing goes over once, then each picture by id. A JPEG the worker cannot
// write comes back as pixels and is encoded here. Without workers (tests, a
// web view without them) the same answer runs on this thread.
import type { ShopPictureKind, ShopPictureSize } from "./config";
import {
  ShopPictureAnswerer,
  type ShopEncoding,
  type ShopListingData,
  type ShopWorkerReply,
  type ShopWorkerRequest,
} from "./protocol";
import type { ShopPicture, ShopPictureOptions } from "./render";
import {
  encodeShopPicture,
  PLATFORM_SHOP_ENCODERS,
  type MadeShopPicture,
  type ShopEncoders,
  type ShopPicturePlan,
} from "./save";

/** The part of a worker the client uses; a browser `Worker` is one. */
export interface ShopPictureWorker {
  onmessage: ((event: MessageEvent<ShopWorkerReply>) => void) | null;
  onerror: ((event: Event) => void) | null;
  postMessage(message: ShopWorkerRequest, transfer?: Transferable[]): void;
  terminate(): void;
}

const startModuleWorker = (): ShopPictureWorker =>
  new Worker(new URL("../../workers/shop-pictures.worker.ts", import.meta.url), {
    type: "module",
    name: "shop-pictures",
  }) as unknown as ShopPictureWorker;

export const platformShopWorker = typeof Worker === "function" ? startModuleWorker : undefined;

type Answered = Extract<ShopWorkerReply, { ok: true }>;

export class ShopPictureClient {
  private readonly worker: ShopPictureWorker | null;
  private readonly here = new ShopPictureAnswerer();
  private readonly pending = new Map<number, { resolve: (r: Answered) => void; reject: (e: Error) => void }>();
  private nextId = 1;
  private listingError: Error | null = null;
  /** Files encoded on this thread because the worker could not write their format. */
  encodedHere = 0;

  /** `createWorker` undefined draws on this thread; `encoders` encode what is made here. */
  constructor(
    createWorker: (() => ShopPictureWorker) | undefined = platformShopWorker,
    private readonly encoders: ShopEncoders = PLATFORM_SHOP_ENCODERS,
  ) {
    this.worker = createWorker ? createWorker() : null;
    if (!this.worker) return;
    this.worker.onmessage = ({ data }) => {
      const waiting = this.pending.get(data.id);
      if (!waiting) return;
      this.pending.delete(data.id);
      if (data.ok) waiting.resolve(data);
      else waiting.reject(new Error(data.message));
    };
    this.worker.onerror = () => this.failAll(new Error("the shop pictures worker stopped"));
  }

  /** The listing every later picture is drawn from. */
  setListing(listing: ShopListingData): void {
    const request: ShopWorkerRequest = { type: "listing", listing };
    this.listingError = null;
    if (!this.worker) {
      void this.here.answer(request);
      return;
    }
    try {
      this.worker.postMessage(request);
    } catch (error) {
      // a listing that cannot be copied to the worker fails every picture asked for until the next one
      this.listingError = new Error(`shop pictures: the listing could not be sent: ${String(error)}`);
    }
  }

  private ask(kind: ShopPictureKind, size: ShopPictureSize, options: ShopPictureOptions, encode?: ShopEncoding) {
    const id = this.nextId++;
    const request: ShopWorkerRequest = { type: "draw", id, kind, size, options, ...(encode ? { encode } : {}) };
    if (!this.worker)
      return this.here.answer(request, this.encoders).then((reply) => {
        if (!reply?.ok) throw new Error(reply ? reply.message : "shop pictures: no answer");
        return reply;
      });
    if (this.listingError) return Promise.reject(this.listingError);
    return new Promise<Answered>((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker!.postMessage(request);
    });
  }

  /** One picture's pixels. */
  async draw(kind: ShopPictureKind, size: ShopPictureSize, options: ShopPictureOptions): Promise<ShopPicture> {
    const reply = await this.ask(kind, size, options);
    return { kind, width: reply.width, height: reply.height, picture: reply.picture!, downscaled: reply.downscaled };
  }

  /** One picture's file, encoded in the worker when it can, else here. */
  async make(plan: ShopPicturePlan, options: ShopPictureOptions, encode: ShopEncoding): Promise<MadeShopPicture> {
    const reply = await this.ask(plan.kind, plan.size, options, encode);
    if (reply.bytes) return { bytes: reply.bytes, lowered: reply.lowered, downscaled: reply.downscaled };
    this.encodedHere++;
    const file = await encodeShopPicture(reply.picture!, encode.format, encode.quality, encode.cap, this.encoders);
    return { ...file, downscaled: reply.downscaled };
  }

  private failAll(error: Error): void {
    for (const waiting of this.pending.values()) waiting.reject(error);
    this.pending.clear();
  }

  /** Ends the worker; pictures still asked for fail. */
  dispose(): void {
    this.worker?.terminate();
    this.failAll(new Error("cancelled"));
  }
}
