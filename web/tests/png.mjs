// Reads the PNG files the game writes (8-bit RGB or RGBA, not interlaced) into pixels, and tells
// how far two images of the same size are apart.
import {inflateSync} from 'node:zlib';

const kSignature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

// {width, height, channels, data}: the rows top to bottom, `channels` bytes a pixel.
export function decodePng(bytes) {
  const buf = Buffer.from(bytes);
  if (!buf.subarray(0, 8).equals(kSignature)) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < buf.length;) {
    const length = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = {2: 3, 6: 4}[colour];
      if (depth !== 8 || !channels || interlace)
        throw new Error(`a PNG this reader does not read: ${body.toString('hex')}`);
    } else if (type === 'IDAT') {
      idat.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = data.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? data.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = (line[x] + predicted) & 0xff;
    }
  }
  return {width, height, channels, data};
}

// How two images differ, over their red, green and blue: the mean absolute difference of a
// channel (0 to 255), the share of pixels with some channel more than `threshold` apart, and the
// peak signal-to-noise ratio in decibels (Infinity for equal images).
export function compareImages(a, b, threshold = 24) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0, squares = 0, differing = 0;
  const pixels = a.width * a.height;
  for (let i = 0; i < pixels; ++i) {
    let far = false;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i * a.channels + c] - b.data[i * b.channels + c]);
      sum += d;
      squares += d * d;
      far ||= d > threshold;
    }
    if (far) ++differing;
  }
  const mse = squares / (pixels * 3);
  return {
    meanDifference: sum / (pixels * 3),
    differingShare: differing / pixels,
    psnr: mse === 0 ? Infinity : 10 * Math.log10(255 * 255 / mse),
  };
}
