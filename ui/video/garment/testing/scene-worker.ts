// Tests only: a module worker that paints the determinism pictures and posts their pixels back.
import { determinismPictures } from "./determinism";

const pictures = determinismPictures();
self.postMessage(pictures.map(({ name, picture }) => ({ name, data: picture.data })));
