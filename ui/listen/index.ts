export { createVoskListenService } from "./service";
